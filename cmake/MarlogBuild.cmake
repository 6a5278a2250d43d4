# Compiler settings shared by every target of the suite.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-fast-math)
endif()

# The sanitizer build is optimised at -O1, the level the sanitizers are made
# for: their reports are as complete as at -O2, and its compile takes about
# a third less time (the option comes after the build type's -O2 and wins).
if(MARLOG_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Links with mold where it is installed (scripts/install-deps installs it):
# the suite links some two hundred programs, libraries and modules, and mold
# links each in a fraction of the time the system linker takes.
find_program(MARLOG_MOLD mold)
if(MARLOG_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# The fuzz build instruments every library, not only the fuzz programs: the
# fuzzer can only steer by the coverage of the code it feeds. The fuzz
# programs add libFuzzer's own main at link time (tests/fuzz).
if(MARLOG_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Libraries and modules compile their sources in batches of eight, one
# translation unit each (a unity build): each batch reads the headers once.
# Names private to a source (anonymous namespaces, statics) must therefore
# differ between the sources of one library. -DMARLOG_UNITY_BUILD=OFF
# compiles every source on its own, which shows a source that does not
# include what it uses.
option(MARLOG_UNITY_BUILD "Compile the libraries' sources in batches" ON)

# Precompiled headers. Nearly every file of the suite spends most of its
# compile time reading the same framework headers, so three precompiled
# headers serve all libraries and modules: one for code without widgets, one
# for widget code and one for chart code (widgets and QCustomPlot, the
# largest header of all). Each is made once, by a small library of its own
# compiled with the options every library has (position-independent code),
# and every library or module reuses it; the programs (position-independent
# executables) do without. The sets hold the classes nearly every file uses,
# not whole Qt modules: a header of all of QtCore, QtGui and QtWidgets is
# some 300 MB that every file maps in again, which costs more than it saves.
# Each file includes what it uses itself.
set(marlog_pch_core_headers <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QVariant> <QtCore/QByteArray> <vector> <string> <memory>)
set(marlog_pch_widget_headers <QtGui/QColor> <QtGui/QFont> <QtGui/QPainter> <QtGui/QIcon> <QtWidgets/QWidget>
    <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QBoxLayout>)
set(marlog_pch_anchor ${CMAKE_CURRENT_LIST_DIR}/precompiled/anchor.cpp)
function(marlog_pch_owner owner)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${owner} STATIC EXCLUDE_FROM_ALL ${marlog_pch_anchor})
  target_link_libraries(${owner} PRIVATE ${P_LIBS})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${owner} PRIVATE ${P_HEADERS})
endfunction()
function(marlog_use_pch target owner)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    if(NOT TARGET ${owner})
      message(FATAL_ERROR "${target}: the precompiled header ${owner} is not made in this build")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
    if(MARLOG_UNITY_BUILD)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
  endif()
endfunction()
function(marlog_pch_core target)
  marlog_use_pch(${target} marlog_pch_core_owner)
endfunction()
function(marlog_pch_widgets target)
  marlog_use_pch(${target} marlog_pch_widgets_owner)
endfunction()
function(marlog_pch_charts target)
  marlog_use_pch(${target} marlog_pch_charts_owner)
  set_property(GLOBAL APPEND PROPERTY MARLOG_CHART_LIBRARIES ${target})
endfunction()
# Made once Qt (and QCustomPlot) are found: see marlog_make_pch_owners.
macro(marlog_make_pch_owners)
  marlog_pch_owner(marlog_pch_core_owner HEADERS ${marlog_pch_core_headers} LIBS Qt6::Core)
  marlog_pch_owner(marlog_pch_widgets_owner HEADERS ${marlog_pch_core_headers} ${marlog_pch_widget_headers}
    LIBS Qt6::Widgets)
  if(TARGET QCustomPlotQt6::QCustomPlotQt6)
    marlog_pch_owner(marlog_pch_charts_owner HEADERS ${marlog_pch_core_headers} ${marlog_pch_widget_headers}
      <qcustomplot.h> LIBS Qt6::Widgets QCustomPlotQt6::QCustomPlotQt6)
  endif()
endmacro()

# A component module: a Qt plugin whose root object is the class factory of
# the classes listed in its metadata. It is placed in the plug-in folder.
# NO_INSTALL keeps a module (a test module) out of the installation.
function(marlog_add_module target)
  cmake_parse_arguments(M "NO_INSTALL" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE marlog_platform ${M_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${MARLOG_PLUGIN_OUTPUT_DIR})
  if(NOT M_NO_INSTALL)
    install(TARGETS ${target} LIBRARY DESTINATION ${MARLOG_INSTALL_PLUGIN_DIR})
  endif()
endfunction()
