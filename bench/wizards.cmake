# The ASCII export writer against a plain fprintf loop writing the same text.
if(TARGET marlog_columnwriter_core AND TARGET marlog_components)
  marlog_add_bench(bench_wizards
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizards_bench.cpp
    LIBS marlog_columnwriter_core marlog_components)
  marlog_pch_core(bench_wizards)
endif()
