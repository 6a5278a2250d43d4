# Record clipboard text and the printout's header; the copy and print
# commands; the start menu and the start-up settings dialog.
if(TARGET marlog_app_core AND TARGET marlog_components)
  marlog_add_gtest(test_app_clipboard_text LABEL app
    SOURCES clipboard_text_test.cpp ${CMAKE_SOURCE_DIR}/app/clipboard/recordclipboardtext.cpp
    LIBS marlog_components marlog_listkit_core Qt6::Core)
  target_include_directories(test_app_clipboard_text PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
endif()

if(TARGET marlog_app_core AND TARGET marlog_components AND TARGET marlog_station_core)
  foreach(name clipboard_commands startmenu)
    marlog_add_qtest(test_app_${name} LABEL app
      SOURCES ${name}_test.cpp
      LIBS marlog_app_core marlog_components marlog_station_core)
    target_include_directories(test_app_${name} PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
  endforeach()
  # The printout is read back from its PDF file; a record of a million
  # words takes some 20 seconds to print, so the program starts early.
  if(TARGET marlog_test_support)
    target_link_libraries(test_app_clipboard_commands PRIVATE marlog_test_support marlog_test_printdialog)
  endif()
  set_tests_properties(test_app_clipboard_commands PROPERTIES COST 60)
endif()
