# The help window with the user's guide, the File menu's document commands
# and the program's printer.
if(TARGET marlog_app_core AND TARGET marlog_components AND TARGET marlog_station_core)
  foreach(name help filecommands)
    marlog_add_qtest(test_app_${name} LABEL app
      SOURCES ${name}_test.cpp mainframe_fixture.h
      LIBS marlog_app_core marlog_components marlog_station_core)
    target_include_directories(test_app_${name} PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(test_app_${name} PRIVATE
      MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts"
      MARLOG_BUILD_DATA_DIR="${CMAKE_BINARY_DIR}/share/marlog")
    add_dependencies(test_app_${name} marlog_testtool)
  endforeach()
endif()
