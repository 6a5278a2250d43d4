# Per-record evaluation of sensor formulas, side by side with muparser
# (linked into this benchmark only, never into the product).
pkg_check_modules(MUPARSER QUIET IMPORTED_TARGET muparser)
if(TARGET marlog_formula_engine AND MUPARSER_FOUND)
  marlog_add_bench(bench_formula
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/formula_bench.cpp
    LIBS marlog_formula_engine PkgConfig::MUPARSER)
endif()
