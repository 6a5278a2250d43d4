# The station record reader: any bytes must load or fail cleanly, never
# crash, hang or leak.
if(TARGET marlog_station_core)
  marlog_add_fuzz(fuzz_station_record
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_record_fuzz.cpp
    LIBS marlog_station_core)
endif()
