# The current tools: the shared vector series, FeatherPlot, VelocityCloud
# and QuiverChart.
if(TARGET marlog_currentcommon_core)
  marlog_add_gtest(test_current_core LABEL tools
    SOURCES current_series_test.cpp current_fakes.h fakestores.h
    LIBS marlog_currentcommon_core)
endif()
