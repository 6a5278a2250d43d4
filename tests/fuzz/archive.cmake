# The archive reader against arbitrary bytes. The reader's source is
# compiled into the target so that the fuzzer's coverage reaches it.
marlog_add_fuzz(fuzz_archive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/archive_fuzz.cpp ${CMAKE_SOURCE_DIR}/platform/archive.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_archive PRIVATE ${CMAKE_SOURCE_DIR})
