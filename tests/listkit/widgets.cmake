# The window kit's small pieces: their logic without windows, and the
# widgets under the offscreen platform.
marlog_add_gtest(test_widgets_core LABEL listkit
  SOURCES widgets_core_test.cpp widgets_dib_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_widgets LABEL listkit
  SOURCES widgets_test.cpp
  LIBS marlog_listkit)
target_compile_definitions(test_widgets PRIVATE
  MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
