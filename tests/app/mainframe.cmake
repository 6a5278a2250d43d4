# The main frame, the Control Center and the document windows with their
# tool tabs, against a recording test tool loaded as a plug-in module; the
# help window with the user's guide, the File menu's document commands and
# the program's printer.
add_library(marlog_testtool MODULE testtool/testtool.cpp testtool/testtool.h)
target_include_directories(marlog_testtool PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(marlog_testtool PRIVATE marlog_platform Qt6::Widgets)
# Built only for the tests: placed in the build tree's plug-in folder, not
# installed.
set_target_properties(marlog_testtool PROPERTIES
  PREFIX "lib"
  LIBRARY_OUTPUT_DIRECTORY ${MARLOG_PLUGIN_OUTPUT_DIR})
marlog_pch_widgets(marlog_testtool)

if(TARGET marlog_app_core AND TARGET marlog_components AND TARGET marlog_station_core)
  foreach(name mainframe childframe help filecommands)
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

marlog_add_gtest(test_app_pluginrequest LABEL app
  SOURCES mainframe_pluginrequest_test.cpp
  LIBS marlog_interfaces Qt6::Core)

marlog_add_gtest(test_app_textreplace LABEL app
  SOURCES mainframe_textreplace_test.cpp ${CMAKE_SOURCE_DIR}/app/mainframe/textreplace.cpp
  LIBS Qt6::Core)
target_include_directories(test_app_textreplace PRIVATE ${CMAKE_SOURCE_DIR}/app)
