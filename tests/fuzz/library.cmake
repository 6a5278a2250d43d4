# The station library's file readers and the station information reader on
# arbitrary bytes.
if(TARGET marlog_library_core AND TARGET marlog_station_core)
  marlog_add_fuzz(fuzz_library
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_fuzz.cpp
    LIBS marlog_library_core marlog_station_core)
endif()
