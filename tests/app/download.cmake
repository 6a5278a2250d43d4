# The download, the device commands, the deployment information and the
# record and device dialogs.
if(TARGET marlog_app_core AND TARGET SerialBridge AND TARGET marlog_test_support)
  marlog_add_gtest(test_app_download_logic LABEL app
    SOURCES download_logic_test.cpp
      ${CMAKE_SOURCE_DIR}/app/download/recordcounts.cpp
      ${CMAKE_SOURCE_DIR}/app/download/resumerule.cpp
      ${CMAKE_SOURCE_DIR}/app/deployment/intervaltext.cpp
      ${CMAKE_SOURCE_DIR}/app/dialogs/recordtext.cpp
    LIBS marlog_components Qt6::Core)
  target_include_directories(test_app_download_logic PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})

  foreach(name download download_faults devices)
    marlog_add_qtest(test_app_${name} LABEL app
      SOURCES ${name}_test.cpp download_fixture.h mainframe_fixture.h
      LIBS marlog_app_core marlog_components marlog_station_core marlog_test_support marlog_test_windowwait)
    # The serial-port server comes from its plug-in module, as in the program.
    add_dependencies(test_app_${name} SerialBridge)
    target_include_directories(test_app_${name} PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
    target_compile_definitions(test_app_${name} PRIVATE
      MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
  endforeach()
  set_tests_properties(test_app_download PROPERTIES LABELS "app;serial;widgets" TIMEOUT 900)
  set_tests_properties(test_app_download_faults PROPERTIES LABELS "app;serial;widgets" TIMEOUT 600)
  # The longest waits on the serial line start first in a parallel run
  # (COST orders them), so that the run does not end waiting on one alone.
  set_tests_properties(test_app_download_faults PROPERTIES COST 210)
  set_tests_properties(test_app_download PROPERTIES COST 70)
  # The download fault matrix also runs in CI's sanitizer tree.
  set_property(TEST test_app_download_faults APPEND PROPERTY LABELS sanitize)
endif()

if(TARGET marlog_app_core AND TARGET marlog_components)
  marlog_add_qtest(test_app_devices_dialogs LABEL app
    SOURCES devices_dialogs_test.cpp
    LIBS marlog_app_core marlog_components marlog_station_core)
  target_include_directories(test_app_devices_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
endif()
