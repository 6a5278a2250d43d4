# The station record reader: any bytes must load or fail cleanly, never
# crash, hang or leak. The station sources are compiled into the target so
# that the fuzzer sees their coverage.
set(STATION_FUZZ_SOURCES engvalues.cpp sensorrecord.cpp sitemodel.cpp stationclasses.cpp stationmessages.cpp
    stationrecord.cpp tlvsensor.cpp)
list(TRANSFORM STATION_FUZZ_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/station/)
marlog_add_fuzz(fuzz_station_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_record_fuzz.cpp ${STATION_FUZZ_SOURCES}
  LIBS marlog_interfaces marlog_platform Qt6::Core)
target_include_directories(fuzz_station_record PRIVATE ${CMAKE_SOURCE_DIR})
