# The report list's column set, categories, dialogs, editors and printing.
marlog_add_gtest(test_reportlist_columnset LABEL listkit
  SOURCES reportlist_columnset_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_reportlist_columns LABEL listkit
  SOURCES reportlist_columns_test.cpp reportlist_testowner.h
  LIBS marlog_listkit)

marlog_add_gtest(test_reportlist_celledit LABEL listkit
  SOURCES reportlist_celledit_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_reportlist_editors LABEL listkit
  SOURCES reportlist_editors_test.cpp reportlist_testowner.h
  LIBS marlog_listkit)

marlog_add_gtest(test_reportlist_print LABEL listkit
  SOURCES reportlist_print_test.cpp recordprintlayout_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_reportlist_printjob LABEL listkit
  SOURCES reportlist_printjob_test.cpp reportlist_testowner.h
  LIBS marlog_listkit marlog_test_support marlog_test_printdialog)

marlog_add_gtest(test_reportlist_toolbar LABEL listkit
  SOURCES reportlist_toolbar_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_reportlist_bitmapmenu LABEL listkit
  SOURCES reportlist_bitmapmenu_test.cpp
  LIBS marlog_listkit)
target_compile_definitions(test_reportlist_bitmapmenu PRIVATE
  MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")

marlog_add_qtest(test_reportlist_ctrl LABEL listkit
  SOURCES reportlist_ctrl_test.cpp reportlist_testowner.h
  LIBS marlog_listkit)
