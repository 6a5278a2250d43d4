# Saving and loading a record document of 1,000,000 records of 10 words,
# side by side with reading the same file's bytes into memory.
marlog_add_bench(bench_components
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/components_bench.cpp
  LIBS marlog_components marlog_station_core)

# Engineering values kept current while 125,000 ... 1,000,000 records
# arrive in batches, against recalculating every record after each batch.
marlog_add_bench(bench_engdata
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engdata_bench.cpp
  LIBS marlog_components marlog_station_core)
