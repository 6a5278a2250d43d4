# The digit display: its glyphs and layout without windows, and the widget.
marlog_add_gtest(test_digitdisplay_core LABEL listkit
  SOURCES digitdisplay_core_test.cpp
  LIBS marlog_listkit_core)

marlog_add_qtest(test_digitdisplay LABEL listkit
  SOURCES digitdisplay_test.cpp
  LIBS marlog_listkit)
