/*
 * Implements the library's dialog interface with Qt widgets. Each method builds a modal dialog on
 * the stack and runs exec(). Most of them copy results out through their pointer arguments only on
 * OK and otherwise return false. Define Sensor always copies its flag back, and Quick View returns
 * nothing. AskText serves both the Folder Name and Password prompts, AddOkCancel wires the
 * standard buttons, AddLibraryTitleStrip adds the shared heading, and QtFileFilter converts filter
 * strings for the file dialogs.
 */
#include "library/ui/librarydialogs.h"

#include "library/channelassignment.h"
#include "library/librarymessages.h"
#include "library/ui/channelassigndlg.h"
#include "library/ui/definesensordlg.h"

#include "listkit/wizardhost/pagetitlebutton.h"

#include "platform/timetag.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace marlog::library {

namespace {

// OK and Cancel at the foot of a dialog.
QDialogButtonBox* AddOkCancel(QDialog& dlg, QBoxLayout* layout)
{
    // accepted and rejected go to the dialog's accept and reject, so exec() returns Accepted only
    // on OK.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// A dialog with one edit, OK and Cancel.
bool AskText(QWidget* owner, const QString& caption, bool password, QString* text)
{
    QDialog dlg(owner);
    dlg.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dlg);
    auto* edit = new QLineEdit(&dlg);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    AddOkCancel(dlg, layout);
    // On Cancel the output string is left as it was.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *text = edit->text();
    return true;
}

} // namespace

CPageTitleButton* AddLibraryTitleStrip(QWidget* dialog, QBoxLayout* layout, const QString& title, int id)
{
    auto* strip = new CPageTitleButton(dialog);
    // The object name "titleStrip" lets the strip be found with findChild, and the id is stored in
    // the controlId property.
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setProperty("controlId", id);
    strip->SetTitle(title, QColor(128, 0, 0));
    strip->SetStyle(2, CPageTitleButton::Inert);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setMinimumHeight(28);
    layout->addWidget(strip);
    return strip;
}

QString QtFileFilter(const QString& filter)
{
    // Parts come in description and pattern pairs, and only each description is kept, since Qt
    // reads the patterns from the brackets inside it. Empty parts are dropped, so a trailing "|"
    // adds nothing, and an unpaired last part is left out. For example, "A (*.a)|*.a|B (*.b)|*.b|"
    // gives "A (*.a);;B (*.b)".
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

bool WidgetLibraryDialogs::FolderName(QString* name)
{
    return AskText(m_owner, QStringLiteral("Folder Name"), false, name);
}

bool WidgetLibraryDialogs::Password(QString* typed)
{
    return AskText(m_owner, QStringLiteral("Enter Password"), true, typed);
}

bool WidgetLibraryDialogs::SamplingInterval(int* minutes)
{
    // This dialog has no owner widget, unlike the prompts built by AskText.
    QDialog dlg(nullptr);
    dlg.setWindowTitle(QStringLiteral("Sampling Interval"));
    auto* layout = new QVBoxLayout(&dlg);
    AddLibraryTitleStrip(&dlg, layout, QStringLiteral("Sampling Interval"), 221);
    layout->addWidget(new QLabel(QStringLiteral("Enter sampling interval in minutes :"), &dlg));
    auto* edit = new QSpinBox(&dlg);
    // The spin box accepts the whole int range and starts at 0; the value is returned unchanged as
    // minutes.
    edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    edit->setValue(0);
    layout->addWidget(edit);
    AddOkCancel(dlg, layout);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *minutes = edit->value();
    return true;
}

bool WidgetLibraryDialogs::ChannelAssignment(const QString& name, ISiteModel* station, QString* formula)
{
    // The formula is overwritten only on OK. That dialog's accept refuses to close while a
    // variable still lacks a channel.
    CChannelAssignDlg dlg(m_owner);
    dlg.Setup(name, station, *formula);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *formula = dlg.GetFormula();
    return true;
}

void WidgetLibraryDialogs::DefineSensor(ITLVSensor* sensor, DefineSensorSetup setup, bool* standard)
{
    // Define Sensor has no Cancel: exec's result is ignored and the standard-coefficients flag is
    // copied back every time.
    CDefineSensorDlg dlg(nullptr);
    dlg.SetSensor(sensor);
    dlg.SetStandardCoefficients(*standard);
    // Template disables serial and date and shows the standard box. Dropped and DroppedStandard
    // disable the description. DroppedStandard also disables the coefficients and hides the range
    // button.
    dlg.EnableSerialAndDate(setup != DefineSensorSetup::Template);
    dlg.ShowStandardCoefficients(setup == DefineSensorSetup::Template);
    dlg.EnableDescription(setup != DefineSensorSetup::Dropped && setup != DefineSensorSetup::DroppedStandard);
    dlg.EnableCoefficients(setup != DefineSensorSetup::DroppedStandard);
    dlg.exec();
    *standard = dlg.GetStandardCoefficients();
}

bool WidgetLibraryDialogs::VirtualSetup(VirtualSetupFields* fields, bool editMode)
{
    QDialog dlg(m_owner);
    dlg.setWindowTitle(QStringLiteral("Virtual Setup"));
    auto* layout = new QVBoxLayout(&dlg);
    AddLibraryTitleStrip(&dlg, layout, QStringLiteral("Virtual Setup"), 237);
    auto* group = new QGroupBox(QStringLiteral("Virtual Sensor Description:"), &dlg);
    auto* form = new QFormLayout(group);
    auto* type = new QLineEdit(fields->sensorType, group);
    auto* parameter = new QLineEdit(fields->parameter, group);
    auto* unitShort = new QLineEdit(fields->unitShort, group);
    auto* unitLong = new QLineEdit(fields->unitLong, group);
    // In edit mode the parameter cannot be edited, but its text is still copied back.
    parameter->setEnabled(!editMode);
    form->addRow(QStringLiteral("Sensor Type:"), type);
    form->addRow(QStringLiteral("Parameter:"), parameter);
    form->addRow(QStringLiteral("Unit (short):"), unitShort);
    form->addRow(QStringLiteral("Unit (long):"), unitLong);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(&dlg);
    // Next >> takes the accept role, so it acts as OK, and all four fields are written back
    // together only then.
    buttons->addButton(QStringLiteral("Next >>"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *fields = {type->text(), parameter->text(), unitShort->text(), unitLong->text()};
    return true;
}

void WidgetLibraryDialogs::QuickView(const QString& heading, const QString& body)
{
    QDialog dlg(m_owner);
    dlg.setWindowTitle(QStringLiteral("Quick View"));
    dlg.resize(700, 380);
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QTextEdit(&dlg);
    edit->setReadOnly(true);
    // The font is a monospaced one at 12 points. Heading and body are inserted one after the other
    // with their own formats, so any line break between them must be in the strings.
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(12);
    edit->setFont(font);
    QTextCharFormat head;
    head.setFontWeight(QFont::Bold);
    head.setFontItalic(true);
    head.setFontUnderline(true);
    head.setForeground(QColor(128, 0, 0));
    QTextCharFormat text;
    text.setForeground(QColor(0, 0, 255));
    QTextCursor cursor = edit->textCursor();
    cursor.insertText(heading, head);
    cursor.insertText(body, text);
    // The cursor goes back to the start so a long body opens scrolled to the heading.
    edit->moveCursor(QTextCursor::Start);
    layout->addWidget(edit);
    dlg.exec();
}

QString WidgetLibraryDialogs::SaveFileName(const QString& defaultExtension, const QString& proposedName,
                                           const QString& filter)
{
    QFileDialog dlg(nullptr, QString(), proposedName, QtFileFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The extension has "*." removed, so "*.cdb" becomes "cdb", which the dialog appends when the
    // typed name has no suffix.
    dlg.setDefaultSuffix(QString(defaultExtension).remove(QStringLiteral("*.")));
    // Cancel, or no selected file, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString WidgetLibraryDialogs::OpenFileName(const QString& filter)
{
    // An empty string means the dialog was cancelled.
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QtFileFilter(filter));
}

} // namespace marlog::library
