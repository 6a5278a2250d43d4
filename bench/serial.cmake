# The KVB stream parser against the reader's line rate of 9600 baud.
if(TARGET marlog_serial_core)
  marlog_add_bench(bench_serial
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_bench.cpp
    LIBS marlog_serial_core)
endif()
