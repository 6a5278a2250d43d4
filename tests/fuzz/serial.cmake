# The KVB reader's record stream parser and clock-reply parser.
if(TARGET marlog_serial_core)
  marlog_add_fuzz(fuzz_serial_stream
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_stream_fuzz.cpp
    LIBS marlog_serial_core)
  marlog_add_fuzz(fuzz_serial_clock
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_clock_fuzz.cpp
    LIBS marlog_serial_core)
endif()
# The port set-up file reader and the printout parsers of the listen-only
# instruments.
if(TARGET marlog_serial_core)
  marlog_add_fuzz(fuzz_setup_file
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_file_fuzz.cpp
    LIBS marlog_serial_core)
  target_include_directories(fuzz_setup_file PRIVATE ${CMAKE_SOURCE_DIR}/tests/serial)
  marlog_add_fuzz(fuzz_printout
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/printout_fuzz.cpp
    LIBS marlog_serial_core)
  target_include_directories(fuzz_printout PRIVATE ${CMAKE_SOURCE_DIR}/tests/serial)
endif()
