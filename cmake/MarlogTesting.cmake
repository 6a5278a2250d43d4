# Test helpers. Every test runs through tests/run-isolated, which gives it a
# fresh XDG_CONFIG_HOME and XDG_DATA_HOME and the offscreen Qt platform.
set(MARLOG_TEST_RUNNER ${CMAKE_SOURCE_DIR}/tests/run-isolated)

# A test program's own sources are compiled at -O1: the code under test sits
# in the libraries, built as the program ships, and the tests themselves gain
# nothing from -O2 but a fifth more compile time.
function(marlog_test_sources_light name)
  target_compile_options(${name} PRIVATE -O1)
endfunction()

# marlog_add_gtest(name LABEL module SOURCES ... LIBS ...)
function(marlog_add_gtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  marlog_test_sources_light(${name})
  add_test(NAME ${name} COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT})
endfunction()

# marlog_add_qtest(name LABEL module SOURCES ... LIBS ...): a Qt Test program.
# Its tests also carry the label "widgets" (ctest -LE widgets runs the rest).
function(marlog_add_qtest name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  marlog_test_sources_light(${name})
  add_test(NAME ${name} COMMAND ${MARLOG_TEST_RUNNER} $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL};widgets" TIMEOUT ${T_TIMEOUT})
endfunction()
