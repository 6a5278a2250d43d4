#pragma once
// The browser's own dialogs: Folder Name, Enter Password, Virtual Setup,
// Define Sensor, Quick View and the file dialogs, behind LibraryDialogs.
#include "library/librarycommands.h"

class CPageTitleButton;
class QBoxLayout;
class QWidget;

namespace marlog::library {

class WidgetLibraryDialogs : public LibraryDialogs {
public:
    explicit WidgetLibraryDialogs(QWidget* owner) : m_owner(owner) { }

    bool FolderName(QString* name) override;
    void DefineSensor(ITLVSensor* sensor, DefineSensorSetup setup, bool* standard) override;
    bool VirtualSetup(VirtualSetupFields* fields, bool editMode) override;
    void QuickView(const QString& heading, const QString& body) override;
    QString SaveFileName(const QString& defaultExtension, const QString& proposedName, const QString& filter) override;
    QString OpenFileName(const QString& filter) override;

    bool Password(QString* typed) override;
    bool SamplingInterval(int* minutes) override;
    bool ChannelAssignment(const QString& name, ISiteModel* station, QString* formula) override;

private:
    QWidget* m_owner;
};

// The inert title strip across the top of the library's dialogs: one
// title in dark red; it takes no clicks. id is its control id.
CPageTitleButton* AddLibraryTitleStrip(QWidget* dialog, QBoxLayout* layout, const QString& title, int id);

// "Station Info Files (*.cdb)|*.cdb|" -> "Station Info Files (*.cdb)".
QString QtFileFilter(const QString& filter);

} // namespace marlog::library
