# The engineering-values list tool.
if(TARGET marlog_unitstable_core)
  marlog_add_gtest(test_unitstable_core LABEL tools
    SOURCES unitstable_englist_test.cpp unitstable_fakes.h pairplot_fakes.h fakestores.h
    LIBS marlog_unitstable_core marlog_formula_engine)
endif()
if(TARGET marlog_unitstable)
  marlog_add_qtest(test_unitstable LABEL tools
    SOURCES unitstable_test.cpp countsplot_hostframe.h unitstable_fakes.h pairplot_fakes.h fakestores.h
    LIBS marlog_unitstable marlog_test_support marlog_test_printdialog)
  target_compile_definitions(test_unitstable PRIVATE
    MARLOG_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts/tools")
endif()

# A failed recalculation told once by the list and the engineering graph,
# each from its own module, on one store.
if(TARGET UnitsTable AND TARGET UnitsPlot AND TARGET marlog_components)
  marlog_add_qtest(test_tool_failuretold LABEL tools
    SOURCES failuretold_modules_test.cpp toolregistration.h
    LIBS marlog_components marlog_interfaces marlog_platform marlog_platform_ui)
  add_dependencies(test_tool_failuretold regsvr UnitsTable UnitsPlot)
endif()
