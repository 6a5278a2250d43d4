// The bridge between a column set and a report list: building the list's
// columns from the set and reading them back.
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"

namespace {
// Adapts a CReportListView to the ReportColumnHost interface so the set's generic ApplyTo and
// CaptureFrom work through the list's positions, ids and widths; it holds the list without owning
// it and lives only for one call.
class ListColumnHost : public ReportColumnHost {
public:
    explicit ListColumnHost(CReportListView* list) : m_list(list) { }
    // A null list, or one without a header, reports no header; the other methods call the list
    // without checking it.
    bool HasColumnHeader() const override { return m_list && m_list->GetHeader(); }
    int HostColumnCount() const override { return m_list->GetColumnCount(); }
    int HostColumnId(int position) const override { return m_list->GetColumnId(position); }
    int HostColumnWidth(int position) const override { return m_list->GetColumnWidth(position); }
    void HostInsertColumn(int position, const ReportColumnDef& def) override
    {
        m_list->InsertColumn(position, def.label, ColumnAlignOfFormat(def.format), def.width, def.id);
    }
    void HostDeleteColumn(int position) override { m_list->DeleteColumn(position); }
    void HostClearListMasks() override
    {
        // Only these flag bits are named for clearing; HostAddColumnFlags later ORs bits onto
        // whatever flags remain.
        m_list->ClearColumnFlags(RPTC_DROPLIST | RPTC_DROPDOWN | RPTC_EDIT | RPTC_NUMERIC | RPTC_CURRENCY | RPTC_IMAGE);
    }
    void HostAddColumnFlags(int id, std::uint32_t flags) override
    {
        // The new bits are ORed in, so flags already set for the id are kept.
        m_list->SetColumnFlags(id, m_list->GetColumnFlags(id) | flags);
    }
    // Only ever sets a position's bit to ascending; no bit is cleared here.
    void HostSetSortBit(int bit) override { m_list->GetHeader()->SetSortAscendingBit(bit, true); }
    void HostSetHeaderImageText(int position, int image) override
    {
        // The title becomes the image number plus an underscore, e.g. image 3 gives "3_", which
        // CReportHeader::ImageOfText turns back into image 3 when painting.
        m_list->SetColumnTitle(position, QStringLiteral("%1_").arg(image));
    }
    void HostRefresh() override
    {
        // Columns inserted beside old ones of the same id get their header
        // protections now that the old ones are gone.
        for (int p = 0; p < m_list->GetColumnCount(); ++p) {
            const int id = m_list->GetColumnId(p);
            // Writing each column's own flags back re-applies them to the current columns.
            m_list->SetColumnFlags(id, m_list->GetColumnFlags(id));
        }
        m_list->GetHeader()->viewport()->update();
        m_list->viewport()->update();
    }

private:
    CReportListView* m_list;
};
}

// Both bridges wrap the list in a temporary host and return the set's generic result unchanged.
bool CReportColumnSet::ApplyToList(CReportListView* list) const
{
    ListColumnHost host(list);
    return ApplyTo(host);
}

bool CReportColumnSet::CaptureFromList(CReportListView* list)
{
    ListColumnHost host(list);
    return CaptureFrom(host);
}
