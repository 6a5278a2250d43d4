#pragma once
// The report list's columns as its header reads them: a model without rows
// whose horizontal header items are the columns of a ReportColumnStore.
// Titles the store does not hold come from the owner's title source, asked
// only for the items the header paints. While a run of columns is being
// sized, the header asks each item's width (SizeHintRole) once: the new
// columns answer the widths they are given, the others their own, so the
// header sizes every column in one pass.
#include "listkit/reportlist/core/columnstore.h"

#include <QAbstractTableModel>

#include <functional>

class ReportColumnModel : public QAbstractTableModel {
public:
    using TitleSource = std::function<QString(int id)>;
    using WidthOf = std::function<int(int position)>;

    explicit ReportColumnModel(QObject* parent = nullptr);

    const ReportColumnStore& Store() const { return m_store; }
    QString Title(int position) const;
    void SetTitle(int position, const QString& title);
    void SetTitleSource(TitleSource source);
    // The owner's titles changed: the header paints them again.
    void TitlesChanged();
    // Every column takes its title from the owner again.
    void ForgetOwnTitles();

    // Inserts `count` columns at `position` (see ReportColumnStore::Insert).
    int InsertColumns(int position, int count, int firstId, ColumnAlign align);
    void RemoveColumnAt(int position);
    void RemoveAllColumns();

    // While set, SizeHintRole answers widthOf(position) for every column.
    void SetSizingWidths(WidthOf widthOf) { m_sizing = std::move(widthOf); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ReportColumnStore m_store;
    TitleSource m_titleSource;
    WidthOf m_sizing;
};
