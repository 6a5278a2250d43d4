# The raw data view of the main program, built from its own sources with the
# record document so that it is tested apart from the frame windows.
if(TARGET marlog_components AND TARGET marlog_station_core AND TARGET marlog_platform_ui)
  marlog_add_qtest(test_rawdataview LABEL app
    SOURCES rawdataview_test.cpp
      ${CMAKE_SOURCE_DIR}/app/rawdataview/marlogview.cpp ${CMAKE_SOURCE_DIR}/app/rawdataview/marlogview.h
      ${CMAKE_SOURCE_DIR}/app/rawdataview/rawlistcells.cpp ${CMAKE_SOURCE_DIR}/app/rawdataview/rawlistcells.h
      ${CMAKE_SOURCE_DIR}/app/document/marlogdoc.cpp ${CMAKE_SOURCE_DIR}/app/document/marlogdoc.h
      ${CMAKE_SOURCE_DIR}/app/document/appglobals.cpp
      ${CMAKE_SOURCE_DIR}/app/document/undocopy.cpp ${CMAKE_SOURCE_DIR}/app/document/recordcompare.cpp
    LIBS marlog_listkit marlog_components marlog_station_core marlog_platform_ui)
  target_include_directories(test_rawdataview PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_rawdataview PRIVATE
    MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
endif()
