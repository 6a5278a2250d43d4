# The engineering-values graph built from one document of 10,000 and of
# 1,000,000 records: decimation keeps the chart's work flat.
if(TARGET marlog_unitsplot)
  marlog_add_bench(bench_tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_bench.cpp
    LIBS marlog_unitsplot Qt6::Widgets)
  target_include_directories(bench_tools PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
endif()
