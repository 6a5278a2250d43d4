# The raw-data graph tool.
if(TARGET marlog_countsplot_core)
  marlog_add_gtest(test_countsplot_core LABEL tools
    SOURCES countsplot_model_test.cpp countsplot_rawstore.h fakestores.h
    LIBS marlog_countsplot_core)
endif()
if(TARGET marlog_countsplot)
  marlog_add_qtest(test_countsplot LABEL tools
    SOURCES countsplot_test.cpp countsplot_hostframe.h countsplot_rawstore.h fakestores.h
    LIBS marlog_countsplot)
endif()

# The three data tools' modules, registered by regsvr from the build tree.
if(TARGET CountsPlot AND TARGET PairPlot AND TARGET UnitsTable)
  marlog_add_qtest(test_datatool_modules LABEL tools
    SOURCES countsplot_modules_test.cpp
    LIBS marlog_interfaces marlog_platform marlog_platform_ui)
  add_dependencies(test_datatool_modules regsvr CountsPlot PairPlot UnitsTable)
endif()
