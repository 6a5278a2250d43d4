# A download of 100,000 and 400,000 records through the whole program, with
# no tool and with the Engineering Data List shown and scrolled throughout.
# It drives the program as the end-to-end tests do, so it needs their
# fixture and the modules they load.
if(TARGET marlog_e2e_fixture)
  marlog_add_bench(bench_download
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp
    LIBS marlog_e2e_fixture)
  target_include_directories(bench_download PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
  foreach(module SerialBridge SiteModel SiteBrowser FormulaEngine FormulaWorkbench UnitsTable)
    add_dependencies(bench_download ${module})
  endforeach()
endif()
