if(TARGET marlog_dsp)
  marlog_add_gtest(test_dsp LABEL components
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dsp_transform_test.cpp
    LIBS marlog_dsp)
endif()
