# The engineering-values graph built from one document of 10,000 and of
# 1,000,000 records: decimation keeps the chart's work flat. The stick graph
# beside the engineering graph on one current-meter document. The chart of
# every chart tool drawn on documents of 300, 1000 and 2000 noisy records.
if(TARGET marlog_unitsplot AND TARGET marlog_featherplot AND TARGET marlog_countsplot AND TARGET marlog_pairplot
    AND TARGET marlog_unitstable AND TARGET marlog_velocitycloud AND TARGET marlog_quiverchart
    AND TARGET marlog_spectrumplot AND TARGET marlog_summaryplot AND TARGET marlog_components)
  marlog_add_bench(bench_tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/chartdraw_bench.cpp
    LIBS marlog_unitsplot marlog_featherplot marlog_countsplot marlog_pairplot marlog_unitstable
      marlog_velocitycloud marlog_quiverchart marlog_spectrumplot marlog_summaryplot marlog_components
      Qt6::Widgets Qt6::Test)
  target_include_directories(bench_tools PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
endif()
