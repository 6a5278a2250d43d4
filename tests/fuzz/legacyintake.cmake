# The ASCII import's line parser on arbitrary text.
if(TARGET marlog_legacyintake_core)
  marlog_add_fuzz(fuzz_legacyintake
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/legacyintake_fuzz.cpp
    LIBS marlog_legacyintake_core)
endif()
