#pragma once
// The main program's pictures: ":/marlog/..." resources, found through the
// program's one picture table by the numeric ids the program names them by
// (the toolbar's buttons by their commands).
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

// The file of an icon at 16 or 32 pixels (empty for an unknown id).
QString AppIconPath(int id, int size);
QIcon AppIcon(int id, int size);
// Both sizes of an icon.
QIcon AppIcon(int id);
// A toolbar button's picture by its command.
QIcon AppPicture(int id);
