#pragma once
// The deployment information of a record document ("Work Session
// Information"): a sheet with the time page (deployment and recovery
// times, GMT flag, recording interval, the check flag) and the location
// page (position, magnetic correction, altitude, station, contact). The
// pages read the document's work session when they are first shown and
// write it back on OK; a page never shown writes nothing.
#include <QDialog>
#include <QList>
#include <QWidget>

#include "platform/hresult.h"
#include "platform/timetag.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QTabWidget;
class QTimeEdit;
struct IKVBRawdata;
struct ITLVWorkSession;

namespace sessiontext {
inline constexpr const char* NoRawdata = "Dialog initiated with IKVBRawdata == NULL";
inline constexpr const char* NoWorkSession = "No work session object within the raw data";
inline constexpr const char* RecalculateQuestion =
    "The record interval has changed.\nDo you want to recalculate the time tags?";
inline constexpr const char* NotAnInteger = "Please enter an integer.";
} // namespace sessiontext

// A page of the sheet: initialised when first shown.
class CSessionPage : public QWidget {
    Q_OBJECT
public:
    explicit CSessionPage(IKVBRawdata* rawdata, QWidget* parent = nullptr);
    bool IsInitialized() const { return m_initialized; }
    // Makes sure the page was initialised (as showing it does).
    void EnsureInitialized();
    // Writes the page back; false keeps the sheet open.
    virtual bool OnOK() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    // Reads the work session into the controls.
    virtual void OnInitPage() = 0;
    IKVBRawdata* m_pRawdata;

private:
    bool m_initialized = false;
    bool m_initializing = false;
};

class CSessionTimeInfoPg : public CSessionPage {
    Q_OBJECT
public:
    explicit CSessionTimeInfoPg(IKVBRawdata* rawdata, QWidget* parent = nullptr);
    bool OnOK() override;
    // The recording interval changed under the open page (the end of a
    // download detected it): the page shows it now, unless the user has
    // typed or chosen another, and takes it as the interval it read.
    void RefreshInterval();
    // The user's answer at the last OK to recalculating the time tags by
    // the interval typed: the sheet's opener has its own document's tags
    // recalculated once the sheet is gone.
    bool RecalculationAsked() const { return m_recalculate; }

    BOOL m_bCheckRecordCount = FALSE;
    QComboBox* IntervalBox() const { return m_interval; }
    QCheckBox* CheckBox() const { return m_check; }
    QCheckBox* GmtBox() const { return m_gmt; }
    QDateEdit* DeploymentDate() const { return m_deployDate; }
    QTimeEdit* DeploymentTime() const { return m_deployTime; }
    QDateEdit* RecoveryDate() const { return m_recoverDate; }
    QTimeEdit* RecoveryTime() const { return m_recoverTime; }

protected:
    void OnInitPage() override;

private:
    QComboBox* m_interval = nullptr;
    QCheckBox* m_check = nullptr;
    QCheckBox* m_gmt = nullptr;
    QDateEdit* m_deployDate = nullptr;
    QTimeEdit* m_deployTime = nullptr;
    QDateEdit* m_recoverDate = nullptr;
    QTimeEdit* m_recoverTime = nullptr;
    // Shows the work session's interval and remembers it as read.
    void ReadInterval(ITLVWorkSession* session);
    QString m_strInitialInterval;
    // The interval as the page read it: OK leaves the work session's as
    // it stands when the user did not change the field and it changed
    // meanwhile, never writing back an interval read before.
    DateSpan m_intervalRead;
    // The page read the work session (and shows the check flag).
    bool m_read = false;
    bool m_recalculate = false;
};

class CSessionLocationInfoPg : public CSessionPage {
    Q_OBJECT
public:
    explicit CSessionLocationInfoPg(IKVBRawdata* rawdata, QWidget* parent = nullptr);
    bool OnOK() override;

    // Edit fields by control id: 1045 longitude, 1046 latitude, 1047
    // magnetic correction, 1049 altitude, 1048 station name, 1043 station
    // location, 1044 contact person.
    QLineEdit* Field(int id) const;

protected:
    void OnInitPage() override;

private:
    QList<QLineEdit*> m_fields;
};

class CSessionSheet : public QDialog {
    Q_OBJECT
public:
    explicit CSessionSheet(const QString& caption, QWidget* parent = nullptr);
    void AddPage(CSessionPage* page, const QString& title);
    QTabWidget* Tabs() const { return m_tabs; }
    CSessionPage* Page(int index) const;
    CSessionTimeInfoPg* TimePage() const;
    // OK: the shown pages write back; a page that refuses keeps the sheet.
    void accept() override;
    // From OK until the sheet is gone: its pages have written, or are
    // writing, what they show.
    bool IsClosing() const { return m_closing; }
    // The time page's OK asked for the time tags to be recalculated.
    bool RecalculationAsked() const;

private:
    bool m_closing = false;
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// Adds the time page (with *checkFlag) and the location page, runs the
// sheet modally and, on OK, writes the time page's check box back to
// *checkFlag. Returns IDOK or IDCANCEL.
int AddSessionPages(CSessionSheet* sheet, IKVBRawdata* rawdata, BOOL* checkFlag);
