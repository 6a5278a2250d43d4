# The registry store reading an arbitrary hive file, and the export's date
# format read back from it.
marlog_add_fuzz(fuzz_registry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_fuzz.cpp
  LIBS marlog_platform Qt6::Core)
if(TARGET marlog_columnwriter_core)
  marlog_add_fuzz(fuzz_export_settings
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/export_settings_fuzz.cpp
    LIBS marlog_columnwriter_core)
endif()
