#pragma once
// A pop-up menu with the images of a toolbar beside the commands that have
// one. The owner fills it with commands (action data = command id) and
// separators, then calls LoadToolBarImages, MakeOwnerDraw and UpdateMenuUI
// in this order and runs it.
#include "listkit/reportlist/core/toolbarresource.h"

#include <QMenu>
#include <QPixmap>

#include <functional>

// The list's toolbar: cut, copy, paste, undo, customize header, sort.
inline constexpr int kReportToolbarId = 155;
// The same for the list's control form, with its own command ids.
inline constexpr int kReportCtrlToolbarId = 129;

class CReportBitmapMenu : public QMenu {
    Q_OBJECT
public:
    explicit CReportBitmapMenu(QWidget* parent = nullptr);

    // Adds a command whose id the toolbar images and the update know.
    QAction* AppendCommand(int command, const QString& text);

    // False when there is no toolbar with that id.
    bool LoadToolBarImages(int toolbarId);
    // Gives every command its image (when the toolbar has one) and cuts
    // its text to 127 characters; items converted before are skipped.
    void MakeOwnerDraw(QMenu* menu);
    // Sets every command's enabled state through the handler; a command
    // the handler does not know (returns false) is disabled.
    using UpdateHandler = std::function<bool(int command, bool& enabled)>;
    void UpdateMenuUI(QMenu* menu, const UpdateHandler& handler);

    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    int ImageOf(int command) const { return ToolbarImageOf(m_imageMap, command); }
    // Number of items converted so far.
    int ConvertedCount() const { return m_converted; }

private:
    int m_imageWidth = 20;
    int m_imageHeight = 20;
    std::vector<QPixmap> m_images;
    std::vector<ToolbarImage> m_imageMap;
    int m_converted = 0;
};

// The toolbar resource of the list (words) and its image strip.
QByteArray ReportToolbarData(int toolbarId);
QPixmap ReportToolbarBitmap(int toolbarId);
