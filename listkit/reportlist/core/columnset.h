#pragma once
// The column set of a report list: the catalogue of every column the list
// may show (label, width, alignment, editor, sort key and header options)
// and the order of the columns shown. It builds the list's columns through
// a ReportColumnHost and reads their order and widths back.
#include "listkit/reportlist/core/reportstyle.h"

#include <QString>

#include <cstdint>
#include <vector>

class CReportListView;

struct ReportColumnDef {
    int id = 0;
    int format = 0;        // 0 left, 1 right, 2 centre
    int width = 0;         // pixels
    int headerImage = -1;  // with RPTC_HEADERIMAGE
    std::uint32_t flags = 0;
    QString label;         // header text and dialog name
    QString label2;        // second label, edited in the format dialog
    QString imageLabel;    // dialog name of an image column
    int state = -1;
};

// What the column set needs of a list.
class ReportColumnHost {
public:
    virtual ~ReportColumnHost() = default;
    virtual bool HasColumnHeader() const = 0;
    virtual int HostColumnCount() const = 0;
    virtual int HostColumnId(int position) const = 0;
    virtual int HostColumnWidth(int position) const = 0;
    virtual void HostInsertColumn(int position, const ReportColumnDef& def) = 0;
    virtual void HostDeleteColumn(int position) = 0;
    // Clears the editor, sort-key and image flags of every column.
    virtual void HostClearListMasks() = 0;
    virtual void HostAddColumnFlags(int id, std::uint32_t flags) = 0;
    // Marks the header's sort direction bit `bit` ascending.
    virtual void HostSetSortBit(int bit) = 0;
    virtual void HostSetHeaderImageText(int position, int image) = 0;
    virtual void HostRefresh() = 0;
};

class CReportColumnSet {
public:
    CReportColumnSet() = default;
    CReportColumnSet(const CReportColumnSet& other);
    CReportColumnSet& operator=(const CReportColumnSet& other) = default;
    virtual ~CReportColumnSet() = default;

    // Appends a definition; returns its index.
    int AddColumn(int id, const QString& label, const QString& label2, int format, int width, std::uint32_t flags,
        int headerImage = -1, const QString& imageLabel = QString());
    int FindColumn(int id) const;
    bool IsShown(int id) const;
    int GetColumnCount() const { return static_cast<int>(m_defs.size()); }
    const ReportColumnDef& Column(int index) const { return m_defs[static_cast<std::size_t>(index)]; }
    ReportColumnDef& Column(int index) { return m_defs[static_cast<std::size_t>(index)]; }
    const std::vector<int>& ShownOrder() const { return m_shown; }
    void SetShownOrder(std::vector<int> ids) { m_shown = std::move(ids); }
    // The name the dialogs show: an image column's image label when it has
    // one, else the label.
    static QString DialogName(const ReportColumnDef& def);
    // Exchanges the definitions (not the shown order) with another set.
    void SwapDefinitions(CReportColumnSet& other) { m_defs.swap(other.m_defs); }

    // Rebuilds the host's columns from the shown order; false without a header.
    bool ApplyTo(ReportColumnHost& host) const;
    // Takes the host's column order and widths; false without a header.
    bool CaptureFrom(ReportColumnHost& host);

    // The same on a report list (defined with the list's widgets).
    bool ApplyToList(CReportListView* list) const;
    bool CaptureFromList(CReportListView* list);

private:
    std::vector<ReportColumnDef> m_defs;
    std::vector<int> m_shown;
};

// What the "Customize columns" dialog does to the free and shown lists.
class ReportColumnsChoice {
public:
    struct Entry {
        QString name;
        int id = 0;
    };
    explicit ReportColumnsChoice(const CReportColumnSet& set);

    const std::vector<Entry>& Free() const { return m_free; }
    const std::vector<Entry>& Shown() const { return m_shown; }
    bool Modified() const { return m_modified; }

    // Moves the selected free entries (indices) to the end of the shown
    // list, taken from the highest index to the lowest.
    void Add(std::vector<int> selected);
    // Moves the selected shown entries back to the (name-sorted) free list.
    void Remove(std::vector<int> selected);
    // Moves one shown entry; false at the edge.
    bool MoveUp(int index);
    bool MoveDown(int index);
    // The shown order OK gives: id 0 followed by the shown ids.
    std::vector<int> ResultOrder() const;

private:
    void InsertFree(Entry e);
    std::vector<Entry> m_free;
    std::vector<Entry> m_shown;
    bool m_modified = false;
};

// Column width in characters for the format dialog: `measure` is the
// width of the 26-letter measuring text.
int ColumnWidthToChars(int pixels, int measure);
int ColumnCharsToWidth(int chars, int measure);
inline constexpr int kMaxColumnChars = 1024;
