# The current tools: the shared vector series, FeatherPlot, VelocityCloud
# and QuiverChart.
if(TARGET marlog_currentcommon_core)
  marlog_add_gtest(test_current_core LABEL tools
    SOURCES current_series_test.cpp current_fakes.h fakestores.h
    LIBS marlog_currentcommon_core)
endif()

if(TARGET marlog_featherplot_core)
  marlog_add_gtest(test_featherplot_core LABEL tools
    SOURCES featherplot_sticks_test.cpp
    LIBS marlog_featherplot_core)
endif()

if(TARGET marlog_featherplot)
  marlog_add_qtest(test_featherplot LABEL tools
    SOURCES featherplot_test.cpp chartgeometry.h current_toolhost.h countsplot_hostframe.h current_fakes.h fakestores.h
    LIBS marlog_featherplot)
endif()

if(TARGET marlog_velocitycloud_core)
  marlog_add_gtest(test_velocitycloud_core LABEL tools
    SOURCES velocitycloud_axis_test.cpp
    LIBS marlog_velocitycloud_core)
endif()

if(TARGET marlog_velocitycloud)
  marlog_add_qtest(test_velocitycloud LABEL tools
    SOURCES velocitycloud_test.cpp current_toolhost.h countsplot_hostframe.h current_fakes.h fakestores.h
    LIBS marlog_velocitycloud)
endif()

if(TARGET marlog_quiverchart_core)
  marlog_add_gtest(test_quiverchart_core LABEL tools
    SOURCES quiverchart_track_test.cpp
    LIBS marlog_quiverchart_core)
endif()

if(TARGET marlog_quiverchart)
  marlog_add_qtest(test_quiverchart LABEL tools
    SOURCES quiverchart_test.cpp current_toolhost.h countsplot_hostframe.h current_fakes.h fakestores.h
    LIBS marlog_quiverchart)
endif()

if(TARGET marlog_currentcommon)
  marlog_add_qtest(test_current_dialogs LABEL tools
    SOURCES current_dialogs_test.cpp current_fakes.h fakestores.h
    LIBS marlog_currentcommon)
endif()

# The current tools' pictures kept for a look.
foreach(t test_featherplot test_velocitycloud test_quiverchart)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE MARLOG_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts")
  endif()
endforeach()

# The deliverable modules, registered by regsvr from the build tree's
# plug-in folder.
if(TARGET FeatherPlot AND TARGET VelocityCloud AND TARGET QuiverChart)
  marlog_add_qtest(test_current_modules LABEL tools
    SOURCES current_modules_test.cpp
    LIBS marlog_interfaces marlog_platform marlog_platform_ui)
  add_dependencies(test_current_modules regsvr FeatherPlot VelocityCloud QuiverChart)
endif()
