# The walk through the whole program that checks every picture and caption a
# user sees, with screenshots at 100% and (second run) 200% scaling.
if(TARGET marlog_app_core)
  marlog_add_qtest(test_app_look_walk LABEL app TIMEOUT 600
    SOURCES look_walk_test.cpp
    LIBS marlog_app_core marlog_test_support)
  target_include_directories(test_app_look_walk PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_app_look_walk PRIVATE
    MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts"
    MARLOG_PLUGIN_DIR="${MARLOG_PLUGIN_OUTPUT_DIR}")
  add_dependencies(test_app_look_walk regsvr)
  add_test(NAME test_app_look_walk_200 COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:test_app_look_walk>)
  set_tests_properties(test_app_look_walk_200 PROPERTIES LABELS "app;widgets" TIMEOUT 600 ENVIRONMENT "QT_SCALE_FACTOR=2")
  # The same walk under a real window manager, where captions are drawn by
  # the window manager and boxes are placed by it.
  add_test(NAME test_app_look_walk_wm
    COMMAND ${MARLOG_TEST_RUNNER} ${CMAKE_SOURCE_DIR}/tests/support/run-on-xvfb-wm $<TARGET_FILE:test_app_look_walk>)
  set_tests_properties(test_app_look_walk_wm PROPERTIES LABELS "app;widgets" TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
