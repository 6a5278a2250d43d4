if(TARGET marlog_spectrumplot_core AND TARGET marlog_dsp)
  marlog_add_gtest(test_spectrum_core LABEL tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spectrum_compute_test.cpp ${CMAKE_CURRENT_LIST_DIR}/spectrum_fakes.h
    LIBS marlog_spectrumplot_core marlog_dsp)
endif()

if(TARGET marlog_spectrumplot)
  marlog_add_qtest(test_spectrumplot LABEL tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spectrum_plot_test.cpp ${CMAKE_CURRENT_LIST_DIR}/spectrum_toolhost.h
    LIBS marlog_spectrumplot)
  target_compile_definitions(test_spectrumplot PRIVATE
    MARLOG_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts/tools")
endif()

# The deliverable modules, registered by regsvr from the build tree's
# plug-in folder.
if(TARGET SpectrumPlot AND TARGET SummaryPlot)
  marlog_add_qtest(test_spectrum_modules LABEL tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spectrum_modules_test.cpp
    LIBS marlog_interfaces marlog_platform marlog_platform_ui)
  add_dependencies(test_spectrum_modules regsvr SpectrumPlot SummaryPlot)
endif()
