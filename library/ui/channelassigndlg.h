#pragma once
// "Channel Assignment": for a virtual sensor template put onto a station,
// one row per variable of its formula, each to be given a channel of the
// station in a drop list; OK rebuilds the formula with those channels.
#include "library/channelassignment.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

class CReportListCtrl;
class CStyledStatic;
struct ISiteModel;
class QWidget;

namespace marlog::library {

class CChannelAssignDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChannelAssignDlg(QWidget* parent = nullptr);

    void Setup(const QString& name, ISiteModel* station, const QString& formula);
    // After OK: the formula with fresh declarations.
    QString GetFormula() const { return m_formula; }

    CReportListCtrl* list() const { return m_list; }
    CStyledStatic* title() const { return m_title; }
    const QStringList& assignments() const { return m_assignments; }
    const QStringList& choices() const { return m_choices; }

public slots:
    // Refuses (with the message) while a variable has no channel.
    void accept() override;

private:
    CReportListCtrl* m_list;
    CStyledStatic* m_title;
    FormulaParts m_parts;
    QStringList m_choices;
    QStringList m_assignments;
    QString m_formula;
};

} // namespace marlog::library
