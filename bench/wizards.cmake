# The ASCII export writer against a plain fprintf loop writing the same text;
# the ASCII import of a large file, its peak memory beside the document's.
if(TARGET marlog_columnwriter_core AND TARGET marlog_legacyintake_core AND TARGET marlog_components)
  marlog_add_bench(bench_wizards
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizards_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp
    LIBS marlog_columnwriter_core marlog_legacyintake_core marlog_components)
  marlog_pch_core(bench_wizards)
endif()
