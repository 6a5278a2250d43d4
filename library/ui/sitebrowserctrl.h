#pragma once
// SiteBrowser, the station library browser control. Its whole area is the
// library tree. The host loads the library when it creates the control and
// stores it when its Control Center closes; it may add the active
// document's station; stations come back to it through StationOnClipboard
// (a hand-over token, see platform/stationtokens.h) and library drags.
#include "platform/unknown.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace marlog::library {
class CStationLibraryTree;
}

inline constexpr CLSID SiteBrowserCtrlClsid = MakeGuid("{3F397537-A6DB-11D2-94C5-00104BB77E06}");
inline constexpr const char* SiteBrowserCtrlProgId = "SITEBROWSER.SiteBrowserCtrl.1";
inline constexpr CLSID SiteBrowserPropPageClsid = MakeGuid("{3F397538-A6DB-11D2-94C5-00104BB77E06}");
inline constexpr const char* SiteBrowserPropPageProgId = "SITEBROWSER.SiteBrowserPropPage.1";

class CSiteBrowserCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSiteBrowserCtrl(QWidget* parent = nullptr);
    ~CSiteBrowserCtrl() override;

    marlog::library::CStationLibraryTree* tree() const { return m_tree; }

    // 1. Copies the station into a new station under "Custom Library" and
    //    saves the custom library file; false for a null station.
    Q_INVOKABLE bool AddStationToLibrary(IUnknown* station);

public slots:
    // 2. Writes "TreeCtrl.cdb", "TreeCtrl.dbf" and "TreeCtrl.vdb" into the
    //    folder (a prefix ending with a separator); empty: no file.
    void StoreLibrary(const QString& folder);
    // 3. Reads the library files from the folder, adding to what the tree
    //    shows. Files the folder lacks are first copied from the
    //    installation's data folder, else created empty.
    void LoadLibrary(const QString& folder);
    void AboutBox();

signals:
    // A drag of a library item starts; the value is the dragged item's
    // image index.
    void ImageListActive(const QVariant& imageList);
    // That drag has ended.
    void ImageListPassive();
    // "Transfer Station to Document": the hand-over token of the station.
    void StationOnClipboard(int token);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    marlog::library::CStationLibraryTree* m_tree;
};

// Makes the control as a child of parent (for hosts that link the library).
CSiteBrowserCtrl* CreateSiteBrowserCtrl(QWidget* parent);
// Makes "SITEBROWSER.SiteBrowserCtrl.1" creatable in this process through
// the component runtime (the object answers IControlWindow).
void RegisterSiteBrowserClasses();
// The class object of one of the library's classes (for the module).
HRESULT SiteBrowserGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
// Where LoadLibrary seeds missing library files from (tests point it
// elsewhere); by default the installation's share/marlog folder.
void SetSiteBrowserInstallationFolder(const QString& folder);
