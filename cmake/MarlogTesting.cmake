# Test helpers. Every test runs through tests/run-isolated, which gives it a
# fresh XDG_CONFIG_HOME and XDG_DATA_HOME and the offscreen Qt platform.
set(MARLOG_TEST_RUNNER ${CMAKE_SOURCE_DIR}/tests/run-isolated)

# A test program's own sources are compiled at -O1: the code under test sits
# in the libraries, built as the program ships, and the tests themselves gain
# nothing from -O2 but a fifth more compile time.
function(marlog_test_sources_light name)
  target_compile_options(${name} PRIVATE -O1)
endfunction()

# Precompiled headers for the test programs. Each test source spends most of
# its compile time reading the same framework headers (Qt Test pulls in all
# of Qt Core), so three headers, made once each by a small program compiled
# with the test programs' options, serve them all: one for the Qt Test
# programs, one for those of them that look at charts (QCustomPlot's header
# is the largest of all), one for the GoogleTest programs. Qt Test names the
# folders of each test program in two macros (for QFINDTESTDATA, which no
# test here uses); they would differ between the programs and make a shared
# header unusable, so the test programs leave them undefined.
set(marlog_test_pch_qtest_headers <QtTest> <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QCheckBox>
    <QtWidgets/QListWidget> <QtWidgets/QMenu> <QtWidgets/QDialogButtonBox> <QtWidgets/QToolBar>
    <QtWidgets/QBoxLayout> <QtGui/QPainter> <vector> <string> <memory> <functional>)
set(marlog_test_pch_gtest_headers <gtest/gtest.h> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray>
    <QtCore/QList> <QtCore/QVariant> <QtCore/QDir> <QtCore/QFile> <QtCore/QTemporaryDir> <vector> <string>
    <memory> <functional>)
function(marlog_test_options name)
  marlog_test_sources_light(${name})
  target_compile_options(${name} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()
function(marlog_test_pch_owner owner)
  add_executable(${owner} EXCLUDE_FROM_ALL ${marlog_pch_anchor})
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  target_link_libraries(${owner} PRIVATE ${P_LIBS})
  marlog_test_options(${owner})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${owner} PRIVATE ${P_HEADERS})
endfunction()
marlog_test_pch_owner(marlog_test_pch_qtest HEADERS ${marlog_test_pch_qtest_headers} LIBS Qt6::Test Qt6::Widgets)
marlog_test_pch_owner(marlog_test_pch_gtest HEADERS ${marlog_test_pch_gtest_headers} LIBS Qt6::Core GTest::gtest)
if(TARGET QCustomPlotQt6::QCustomPlotQt6)
  marlog_test_pch_owner(marlog_test_pch_qtest_charts HEADERS ${marlog_test_pch_qtest_headers} <qcustomplot.h>
    LIBS Qt6::Test Qt6::Widgets QCustomPlotQt6::QCustomPlotQt6)
endif()

# What every test program's own sources share: the test options, and the
# meta-object compiler only for a program whose sources declare a
# meta-object class. A test class's meta-object code is included by its own
# source ("name.moc"), so the file that gathers the rest is usually empty
# and is compiled without the precompiled header (loading it costs more than
# such a file).
function(marlog_test_program name)
  marlog_test_options(${name})
  get_target_property(sources ${name} SOURCES)
  set(needs_moc OFF)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    if(path MATCHES "\\.(h|cpp)$" AND EXISTS ${path})
      file(STRINGS ${path} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hits)
        set(needs_moc ON)
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC ${needs_moc})
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A Qt Test program's precompiled header: the one with the charts when it
# links a library that draws charts (those that reuse the charts header, or
# the end-to-end chart steps).
function(marlog_qtest_program name)
  marlog_test_program(${name})
  get_property(chart_libraries GLOBAL PROPERTY MARLOG_CHART_LIBRARIES)
  set(owner marlog_test_pch_qtest)
  foreach(library IN LISTS ARGN)
    if(library IN_LIST chart_libraries AND TARGET marlog_test_pch_qtest_charts)
      set(owner marlog_test_pch_qtest_charts)
    endif()
  endforeach()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# Every test has a time limit (CTest's TIMEOUT), and a test that cannot
# finish says where it stands before CTest ends it without a word. Each
# test function (a GoogleTest test) is ended by its program's watchdog
# after four fifths of the limit (QTEST_FUNCTION_TIMEOUT: Qt Test's own,
# and that of the GoogleTest main in tests/support/watchdog), which prints
# every thread's stack through gdb; a program whose functions together
# outlast nine tenths of the limit is ended the same way by
# tests/run-isolated (MARLOG_TEST_TIMEOUT). Called once per folder of
# tests, it sets this up for every test of the folder when the folder is
# done, and refuses a test without a limit.
function(marlog_watch_folder_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      message(FATAL_ERROR "test ${test} has no TIMEOUT: give it one below CTest's default")
    endif()
    # Qt 6.4's watchdog can miss the end of a short function on a busy
    # machine and go on counting from an earlier start: in effect it times
    # a stretch of functions, so it is set near the program's own limit.
    math(EXPR function_ms "${limit} * 800")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "QTEST_FUNCTION_TIMEOUT=${function_ms}" "MARLOG_TEST_TIMEOUT=${limit}")
  endforeach()
endfunction()
function(marlog_watch_tests_here)
  get_property(watched DIRECTORY PROPERTY MARLOG_TESTS_WATCHED)
  if(NOT watched)
    set_property(DIRECTORY PROPERTY MARLOG_TESTS_WATCHED ON)
    cmake_language(DEFER CALL marlog_watch_folder_tests)
  endif()
endfunction()

# marlog_add_gtest(name LABEL module SOURCES ... LIBS ...)
function(marlog_add_gtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock marlog_gtest_main)
  marlog_test_program(${name})
  target_precompile_headers(${name} REUSE_FROM marlog_test_pch_gtest)
  add_test(NAME ${name} COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:${name}>)
  marlog_watch_tests_here()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT})
endfunction()

# marlog_add_qtest(name LABEL module SOURCES ... LIBS ...): a Qt Test program.
# Its tests also carry the label "widgets" (ctest -LE widgets runs the rest).
function(marlog_add_qtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  marlog_qtest_program(${name} ${T_LIBS})
  add_test(NAME ${name} COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:${name}>)
  marlog_watch_tests_here()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL};widgets" TIMEOUT ${T_TIMEOUT})
endfunction()
