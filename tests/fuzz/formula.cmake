# The function language parser and evaluator on arbitrary text.
if(TARGET marlog_formula_core)
  marlog_add_fuzz(fuzz_formula
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/formula_fuzz.cpp
    LIBS marlog_formula_core)
endif()
