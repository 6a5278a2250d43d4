# The bitmap file reader.
if(TARGET marlog_listkit_core)
  marlog_add_fuzz(fuzz_bitmap
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bitmap_fuzz.cpp
    LIBS marlog_listkit_core)
endif()
