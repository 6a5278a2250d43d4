#pragma once
// Toolbar resources: the 16-bit words version, button width, button height,
// item count and one command id per item (0 = separator), and the map from
// command ids to image numbers (one image per nonzero id, in order).
// Also the measurement of the bitmap menu's items.
#include <QByteArray>
#include <QString>

#include <vector>

struct ToolbarResource {
    int version = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<int> ids;
};

// False when the data is shorter than its header or its item count says.
bool ParseToolbarResource(const QByteArray& data, ToolbarResource& out);
QByteArray SerializeToolbarResource(const ToolbarResource& toolbar);

struct ToolbarImage {
    int image = 0;
    int command = 0;
};
std::vector<ToolbarImage> ToolbarImageMap(const ToolbarResource& toolbar);
// The first image of a command; -1 when it has none.
int ToolbarImageOf(const std::vector<ToolbarImage>& map, int command);

// Menu item texts hold at most 127 characters.
inline constexpr int kMenuItemTextMax = 127;
QString MenuItemText(const QString& text);

struct MenuItemSize {
    int width = 0;
    int height = 0;
};
// Size of an owner-drawn menu item from its text's measured size and the
// image size.
MenuItemSize MeasureMenuItem(bool separator, bool emptyText, int textWidth, int textHeight, int imageWidth,
    int imageHeight);
