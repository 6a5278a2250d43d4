/*
 * A header-only table model over a ReportColumnStore: it has no rows and no cell data, and
 * headerData turns each column's store entry into a title, an alignment and an optional size hint.
 * Every change to the store is wrapped in the matching begin/end calls or a headerDataChanged
 * signal, so an attached header view stays in step.
 */
#include "listkit/reportlist/core/columnmodel.h"

#include <QSize>

ReportColumnModel::ReportColumnModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QString ReportColumnModel::Title(int position) const
{
    // A title set on the column itself takes precedence; otherwise the owner's source is asked by
    // column id, and with no source or no valid id the title is empty.
    if (auto own = m_store.OwnTitle(position))
        return *own;
    const int id = m_store.Id(position);
    return id >= 0 && m_titleSource ? m_titleSource(id) : QString();
}

void ReportColumnModel::SetTitle(int position, const QString& title)
{
    if (position < 0 || position >= m_store.Count())
        return;
    m_store.SetOwnTitle(position, title);
    // Only this one section is announced, so only it is repainted.
    emit headerDataChanged(Qt::Horizontal, position, position);
}

void ReportColumnModel::SetTitleSource(TitleSource source)
{
    m_titleSource = std::move(source);
    // Every section is announced as changed so the header asks the new source for its titles.
    TitlesChanged();
}

void ReportColumnModel::TitlesChanged()
{
    // No signal for an empty model, where the range 0 to -1 would be invalid.
    if (m_store.Count() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_store.Count() - 1);
}

void ReportColumnModel::ForgetOwnTitles()
{
    m_store.ForgetOwnTitles();
    TitlesChanged();
}

int ReportColumnModel::InsertColumns(int position, int count, int firstId, ColumnAlign align)
{
    // An out-of-range position is clamped, so -5 inserts at the front and a large value appends;
    // the returned position is where the columns actually went.
    position = std::clamp(position, 0, m_store.Count());
    if (count <= 0)
        return position;
    beginInsertColumns(QModelIndex(), position, position + count - 1);
    m_store.Insert(position, count, firstId, align);
    endInsertColumns();
    return position;
}

void ReportColumnModel::RemoveColumnAt(int position)
{
    if (position < 0 || position >= m_store.Count())
        return;
    beginRemoveColumns(QModelIndex(), position, position);
    m_store.Remove(position);
    endRemoveColumns();
}

void ReportColumnModel::RemoveAllColumns()
{
    // A full reset rather than a removed range, which also works when there are no columns.
    beginResetModel();
    m_store.Clear();
    endResetModel();
}

int ReportColumnModel::rowCount(const QModelIndex&) const
{
    // Always zero rows: the model exists only for its horizontal header.
    return 0;
}

int ReportColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.Count();
}

QVariant ReportColumnModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

QVariant ReportColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_store.Count())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Title(section);
    case Qt::TextAlignmentRole:
        // Horizontal alignment comes from the column; vertical is always centred.
        return QVariant::fromValue(int(ColumnTextAlignment(m_store.Align(section)) | Qt::AlignVCenter));
    case Qt::SizeHintRole:
        if (m_sizing)
            return QSize(m_sizing(section), 0);
        return QVariant();
    default:
        return QVariant();
    }
}
