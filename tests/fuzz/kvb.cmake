# The ".kvb" record document reader: truncated, damaged and random files
# must load or fail cleanly, never crash, hang or leak.
marlog_add_fuzz(fuzz_kvb_document
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kvb_document_fuzz.cpp
  LIBS marlog_components marlog_station_core)
