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
target_compile_definitions(test_formula_editor_widgets PRIVATE
  MARLOG_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts")
# The help pane's layout again at 200 % and under a window manager.
add_test(NAME test_formula_editor_help_200
  COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:test_formula_editor_widgets> helpPaneWrapsItsTextWhole)
set_tests_properties(test_formula_editor_help_200 PROPERTIES LABELS "formula;widgets" TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
add_test(NAME test_formula_editor_help_wm
  COMMAND ${MARLOG_TEST_RUNNER} ${CMAKE_SOURCE_DIR}/tests/support/run-on-xvfb-wm
    $<TARGET_FILE:test_formula_editor_widgets> helpPaneWrapsItsTextWhole)
set_tests_properties(test_formula_editor_help_wm PROPERTIES LABELS "formula;widgets" TIMEOUT 120 SKIP_RETURN_CODE 77)
