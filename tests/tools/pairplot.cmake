# The inter-dependency graph tool.
if(TARGET marlog_pairplot_core)
  marlog_add_gtest(test_pairplot_core LABEL tools
    SOURCES pairplot_model_test.cpp pairplot_fakes.h fakestores.h
    LIBS marlog_pairplot_core)
endif()
if(TARGET marlog_pairplot)
  marlog_add_qtest(test_pairplot LABEL tools
    SOURCES pairplot_test.cpp countsplot_hostframe.h pairplot_fakes.h fakestores.h
    LIBS marlog_pairplot)
endif()
