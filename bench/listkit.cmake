# The report list and the raw data view against documents of 1,000 and
# 1,000,000 records: building the view and painting one screen must not
# grow with the record count; printing and previewing a record of 10,000 to
# 1,000,000 words grows no faster than its words.
if(TARGET marlog_listkit AND TARGET marlog_components AND TARGET marlog_station_core AND TARGET marlog_platform_ui)
  marlog_add_bench(bench_listkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/listkit_bench.cpp
      ${CMAKE_SOURCE_DIR}/app/rawdataview/marlogview.cpp ${CMAKE_SOURCE_DIR}/app/rawdataview/marlogview.h
      ${CMAKE_SOURCE_DIR}/app/rawdataview/rawlistcells.cpp
      ${CMAKE_SOURCE_DIR}/app/clipboard/recordprinter.cpp
      ${CMAKE_SOURCE_DIR}/app/clipboard/recordclipboardtext.cpp
      ${CMAKE_SOURCE_DIR}/app/document/marlogdoc.cpp ${CMAKE_SOURCE_DIR}/app/document/marlogdoc.h
      ${CMAKE_SOURCE_DIR}/app/document/appglobals.cpp
      ${CMAKE_SOURCE_DIR}/app/document/undocopy.cpp ${CMAKE_SOURCE_DIR}/app/document/recordcompare.cpp
    LIBS marlog_listkit marlog_components marlog_station_core marlog_platform_ui Qt6::Widgets Qt6::PrintSupport)
  target_include_directories(bench_listkit PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app)
endif()
