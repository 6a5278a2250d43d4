#pragma once
// The user's guide: HTML pages installed in the "help" folder of the
// program's data folder. Windows ask for help by a context number; each
// number has its page (and place on the page) in the guide.
#include <QString>
#include <QUrl>

// The help contexts the program's windows ask for.
inline constexpr int HelpMainWindow = 1;
inline constexpr int HelpStartMenu = 2;
inline constexpr int HelpWizardHost = 7;
inline constexpr int HelpControlCenter = 34;
inline constexpr int HelpGettingSupport = 46;
inline constexpr int HelpSessionSheet = 51;
inline constexpr int HelpProgram = 91;
inline constexpr int HelpRawDataList = 105;

struct HelpTopic {
    int context;
    const char* page;   // file in the help folder
    const char* anchor; // place on the page; empty = its top
};

// Every context with its topic; an unknown context shows the contents.
const HelpTopic& HelpTopicFor(int context);
// The guide's first page ("Help Contents....").
const HelpTopic& HelpContentsTopic();

// The folder the guide is installed in.
QString HelpFolder();
// The page of a topic in `folder` as a local URL with the anchor as its
// fragment.
QUrl HelpTopicUrl(const HelpTopic& topic, const QString& folder = HelpFolder());
