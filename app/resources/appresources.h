#pragma once
// The main program's pictures as ":/marlog/..." resources, with the numeric
// resource ids the program names them by.
#include <QIcon>
#include <QString>

// Icons.
inline constexpr int IconStationsTab = 105;
inline constexpr int IconToolingTab = 112;
inline constexpr int IconRawDataTab = 113;
inline constexpr int IconDownloadKvb = 124;
inline constexpr int IconWizardsGroup = 125;
inline constexpr int IconToolsGroup = 126;
inline constexpr int IconMainFrame = 128;
// Main toolbar.
inline constexpr int MainToolBarResource = 103;

// Brings in the resources (the program's code is a static library).
void InitMarlogResources();

// ":/marlog/icons/<id>_<size>.png"
QString AppIconPath(int id, int size);
QIcon AppIcon(int id, int size);
// Both sizes of an icon.
QIcon AppIcon(int id);
