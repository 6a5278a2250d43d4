# The engineering-values graph built from one document of 10,000 and of
# 1,000,000 records: decimation keeps the chart's work flat. The stick graph
# beside the engineering graph on one current-meter document.
if(TARGET marlog_unitsplot AND TARGET marlog_featherplot)
  marlog_add_bench(bench_tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_bench.cpp
    LIBS marlog_unitsplot marlog_featherplot Qt6::Widgets)
  target_include_directories(bench_tools PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
endif()
