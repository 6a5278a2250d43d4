# Engineering values through the station against a plain loop.
if(TARGET marlog_station_core)
  marlog_add_bench(bench_station
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_bench.cpp
    LIBS marlog_station_core)
endif()
