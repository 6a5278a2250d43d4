if(TARGET marlog_summaryplot_core)
  marlog_add_gtest(test_summary_core LABEL tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/summary_distribution_test.cpp ${CMAKE_CURRENT_LIST_DIR}/spectrum_fakes.h
    LIBS marlog_summaryplot_core)
endif()

if(TARGET marlog_summaryplot)
  marlog_add_qtest(test_summaryplot LABEL tools
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/summary_plot_test.cpp ${CMAKE_CURRENT_LIST_DIR}/spectrum_toolhost.h
    LIBS marlog_summaryplot)
endif()
