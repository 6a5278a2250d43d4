# The record dialogs of the raw data view on one record of 1,000,000 words:
# opening "Split record at...", "Edit record" and "Edit records" over a
# selection holding it, with the heap they hold while open.
if(TARGET marlog_app_core)
  marlog_add_bench(bench_recorddialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/recorddialogs_bench.cpp
    LIBS marlog_app_core Qt6::Widgets)
endif()
