# Tests of the formula editor (FormulaWorkbench).
marlog_add_gtest(test_formula_editor_core LABEL formula
  SOURCES editor_core_test.cpp
  LIBS marlog_formula_editor_core)
marlog_pch_core(test_formula_editor_core)

marlog_add_qtest(test_formula_editor_widgets LABEL formula
  SOURCES editor_widgets_test.cpp
  LIBS marlog_formula_workbench marlog_formula_engine marlog_station_core)
marlog_pch_widgets(test_formula_editor_widgets)
set_tests_properties(test_formula_editor_widgets PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
target_compile_definitions(test_formula_editor_widgets PRIVATE FORMULA_WORKBENCH_MODULE="$<TARGET_FILE:FormulaWorkbench>")
add_dependencies(test_formula_editor_widgets FormulaWorkbench)
