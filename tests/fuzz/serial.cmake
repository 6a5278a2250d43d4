# The KVB reader's record stream parser and clock-reply parser.
if(TARGET marlog_serial_core)
  marlog_add_fuzz(fuzz_serial_stream
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_stream_fuzz.cpp
    LIBS marlog_serial_core)
  marlog_add_fuzz(fuzz_serial_clock
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_clock_fuzz.cpp
    LIBS marlog_serial_core)
endif()
