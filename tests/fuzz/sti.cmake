# The station information file reader on arbitrary bytes.
if(TARGET marlog_station_core)
  marlog_add_fuzz(fuzz_sti
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sti_fuzz.cpp
    LIBS marlog_station_core)
endif()
