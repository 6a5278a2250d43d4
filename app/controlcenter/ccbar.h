#pragma once
// The Control Center: the docked bar at the left of the main window with
// the tabs "Stations" (the station library control) and "Tooling" (the
// shortcut bar of wizards and tools).
#include <QDockWidget>
#include <QTabWidget>

#include <functional>

class CAddInCtrl;

inline constexpr int CCBarId = 59140;
inline constexpr int CCTabWndId = 59141;
inline constexpr int StationLibraryControlId = 1054;
inline constexpr int ControlCenterWidth = 260;

class CCCTabWnd : public QTabWidget {
    Q_OBJECT
public:
    // Creates the station library control for the "Stations" tab (window
    // id 1054); null when it cannot be created. The station library module
    // installs it; without one the tab stays empty.
    using StationsFactory = std::function<QWidget*(QWidget* parent)>;
    static void SetStationsFactory(StationsFactory factory);
    static bool HasStationsFactory();

    explicit CCCTabWnd(QWidget* parent = nullptr);
    ~CCCTabWnd() override;

    // Discovery, then the station library control. False (after the
    // message "Cannot create KVB Station Tree\nActiveX possibly not
    // registered") when an installed factory fails.
    bool Create();

    CAddInCtrl* AddInCtrl() const { return m_addIn; }
    QWidget* StationsPage() const { return m_stations; }
    QWidget* StationLibrary() const { return m_library; }
    // Writes the station library files into the user data folder, once:
    // the main frame asks as it closes, the tab as it goes, and whichever
    // comes first stores (so a failed write is reported once).
    void StoreLibrary();

public slots:
    // The library control's event: a station handed over by its token;
    // 0 posts nothing. The main frame copies it into the active document.
    void OnStationOnClipboard(int token);

private:
    CAddInCtrl* m_addIn = nullptr;
    QWidget* m_stations = nullptr;
    QWidget* m_library = nullptr;
    bool m_libraryStored = false;
};

class CCCBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CCCBar(QWidget* parent = nullptr);
    bool Create();
    CCCTabWnd* TabWindow() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CCCTabWnd* m_tabs = nullptr;
};
