# The raw-data graph tool.
if(TARGET marlog_countsplot_core)
  marlog_add_gtest(test_countsplot_core LABEL tools
    SOURCES countsplot_model_test.cpp countsplot_rawstore.h fakestores.h
    LIBS marlog_countsplot_core)
endif()
if(TARGET marlog_countsplot)
  marlog_add_qtest(test_countsplot LABEL tools
    SOURCES countsplot_test.cpp countsplot_rawstore.h fakestores.h
    LIBS marlog_countsplot)
endif()
