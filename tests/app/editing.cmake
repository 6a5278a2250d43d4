# Record editing: the rules without windows, and the commands of the raw
# data view on a document in a main frame.
marlog_add_gtest(test_app_editing_logic LABEL app
  SOURCES editing_logic_test.cpp ${CMAKE_SOURCE_DIR}/app/editing/editlogic.cpp
    ${CMAKE_SOURCE_DIR}/app/document/recordcompare.cpp
    ${CMAKE_SOURCE_DIR}/app/dialogs/recordtext.cpp
    ${CMAKE_SOURCE_DIR}/app/dialogs/recordtextlines.cpp
  LIBS marlog_platform marlog_components Qt6::Core)
target_include_directories(test_app_editing_logic PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})

if(TARGET marlog_app_core AND TARGET marlog_components AND TARGET marlog_station_core)
  marlog_add_qtest(test_app_editing LABEL app
    SOURCES editing_test.cpp mainframe_fixture.h
    LIBS marlog_app_core marlog_components marlog_station_core)
  target_include_directories(test_app_editing PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
  target_compile_definitions(test_app_editing PRIVATE
    MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
  add_dependencies(test_app_editing marlog_testtool)
endif()
