/*
 * Lets the user assign each variable of a virtual formula to one of a station's channels. Setup
 * splits the formula into variables, gathers the station's channel choices and starts every
 * variable as not assigned. The report list keeps no data of its own: it asks this dialog for each
 * cell's text, colour and drop-down choices and hands edited channel texts back. On OK the dialog
 * shows an error and stays open while an assignment is reported missing, and otherwise builds the
 * assigned formula into m_formula.
 */
#include "library/ui/channelassigndlg.h"

#include "library/librarymessages.h"

#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"

#include "platform/ui/pictures.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace marlog::library {

namespace {
constexpr int kVariableColumn = 0;
constexpr int kChannelColumn = 1;
} // namespace

CChannelAssignDlg::CChannelAssignDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Channel Assignment"));
    setWindowIcon(marlog::ui::PictureIcon(marlog::ui::kLibraryScope, 230));
    auto* layout = new QVBoxLayout(this);
    m_title = new CStyledStatic(this);
    SetControlId(m_title, 243);
    m_title->SetFontName(QStringLiteral("MS Sans Serif")).SetFontSize(16).SetFontBold(true);
    m_title->SetTextColor(QColor(128, 0, 0));
    layout->addWidget(m_title);

    m_list = new CReportListCtrl(this);
    m_list->SetControlId(242);
    // The header shows a bold copy of its own font.
    QFont headerFont = m_list->GetHeader()->font();
    headerFont.setBold(true);
    m_list->GetHeader()->setFont(headerFont);
    // The columns come from a column set, so that the header menu can
    // customize and format them. The widths were made for a smaller font:
    // a column is widened when its bold title would not fit (two spaces'
    // inset on each side).
    const QFontMetrics headerMetrics(headerFont);
    // Example: a 150-pixel title with 3-pixel spaces needs 150 + 12 + 4 = 166, so a width of 170
    // stays; a 180-pixel title widens it to 196.
    const auto fitting = [&headerMetrics](const QString& title, int width) {
        return std::max(width, headerMetrics.horizontalAdvance(title)
                + 4 * headerMetrics.horizontalAdvance(QLatin1Char(' ')) + 4);
    };
    const QString variableTitle = QStringLiteral("Virtual formula variable:");
    const QString channelTitle = QStringLiteral("Assigned to channel:");
    CReportColumnSet* columns = m_list->CreateColumnSet();
    columns->AddColumn(kVariableColumn, variableTitle, QString(), 0, fitting(variableTitle, 170), 0);
    columns->AddColumn(kChannelColumn, channelTitle, QString(), 0, fitting(channelTitle, 187), RPTC_DROPLIST);
    const int shown[] = {kVariableColumn, kChannelColumn};
    m_list->SetShownColumns(2, shown);
    m_list->ApplyColumnSet();
    m_list->SetRowHeight(19);
    // The chosen row stays marked (light grey) while the buttons have the focus.
    m_list->SetShowSelectionAlways(true);
    // The summed column widths size the dialog below: list width plus 60, but at least 400 pixels.
    int listWidth = 0;
    for (int position = 0; position < m_list->GetColumnCount(); ++position)
        listWidth += m_list->GetColumnWidth(position);
    m_list->ModifyReportStyle(0, RPTS_MINROWWIDTH | RPTS_HGRID | RPTS_CELLREQUESTS);
    m_list->SetOwnerTextCallback([this](QWidget*, int row, int, int columnId, std::uint32_t, QString& text) {
        // Rows past the variable list get no text; a missing assignment reads as empty through
        // value().
        if (row < 0 || row >= m_parts.variables.size())
            return;
        text = columnId == kVariableColumn ? m_parts.variables[row] : m_assignments.value(row);
    });
    m_list->SetCellDataCallback([this](QWidget*, CellDataRequest* request) {
        switch (request->kind) {
        case CellRequestKind::Format:
            // Only variable cells get their own colour (blue); returning 0 reports other cells as
            // not handled.
            if (request->column == kVariableColumn) {
                request->answerFlags |= CELL_OWNCOLOR;
                request->textColor = MakeColorRef(0, 0, 255);
                return 1;
            }
            return 0;
        case CellRequestKind::Choices:
            if (request->choices)
                *request->choices = m_choices;
            return 1;
        case CellRequestKind::EditedText:
            // Edits are kept only for the channel column and for rows inside the assignment list.
            if (request->column == kChannelColumn && request->row >= 0 && request->row < m_assignments.size())
                m_assignments[request->row] = request->text;
            return 1;
        default:
            return 0;
        }
    });
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Left click mouse on channel column to activate pull-down selector."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChannelAssignDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChannelAssignDlg::reject);
    layout->addWidget(buttons);
    resize(std::max(400, listWidth + 60), 280);
}

void CChannelAssignDlg::Setup(const QString& name, ISiteModel* station, const QString& formula)
{
    // Choices and assignments are filled before SetItemCount, so the callbacks find one assignment
    // per variable once the list asks for rows.
    m_parts = SplitFormula(formula);
    m_choices = ChannelChoices(station);
    m_assignments.clear();
    for (qsizetype i = 0; i < m_parts.variables.size(); ++i)
        m_assignments << QString::fromLatin1(kNotAssigned);
    m_list->SetItemCount(int(m_parts.variables.size()));
    m_title->setText(name + QLatin1Char(':'));
}

void CChannelAssignDlg::accept()
{
    // While a message comes back the dialog stays open; only Cancel or a complete assignment
    // closes it.
    if (auto message = UnassignedMessage(m_parts.variables, m_assignments)) {
        LibraryMessageBox(*message, kBoxOk | kBoxIconError);
        return;
    }
    m_formula = AssignedFormula(m_parts, m_assignments);
    QDialog::accept();
}

} // namespace marlog::library
