# The archive reader against arbitrary bytes.
marlog_add_fuzz(fuzz_archive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/archive_fuzz.cpp
  LIBS marlog_platform Qt6::Core)
