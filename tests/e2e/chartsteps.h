#pragma once
// Steps of the end-to-end tests on the chart tools: a document given
// records and a station, the tool's toolbar and its buttons, and the
// inter-dependency graph set up as a user sets it up.
#include <QString>

class CChildTabWnd;
class QToolBar;
class QToolButton;
class QWidget;

namespace e2e {

class Program;

// The active document given `count` records of `channels` words, ten
// minutes apart (its recording interval), and a station of as many
// channels (so that it has engineering values). With `timeStamps`, that many of the records (the
// first, then evenly among the rest) are time stamps of their time.
bool FillDocument(Program& program, int count, int channels, int timeStamps = 0);
// The chart view of the tool on tab `tab`, or null.
QWidget* ChartOnTab(CChildTabWnd* tabs, int tab);
// The tool toolbar shown in the active document window, or null.
QToolBar* ShownToolBar(Program& program);
// The button of the shown tool toolbar whose tip is `tip`, or null.
QToolButton* ToolBarButton(Program& program, const QString& tip);
// The inter-dependency graph set up as a user does it: its quick set-up
// from its toolbar, every dependent channel but the independent one
// checked, OK.
bool ChooseEveryDependentChannel(Program& program);

} // namespace e2e
