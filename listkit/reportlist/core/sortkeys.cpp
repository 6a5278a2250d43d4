/*
 * Turns a column's cell texts into a row order for the report list. Text columns compare
 * case-insensitively through CompareTextKeys. Numeric and currency columns are first read into
 * integers, one per row, and then compared as numbers. Both paths sort row indices with a stable
 * sort, so rows whose keys are equal keep their original order in either direction.
 */
#include "listkit/reportlist/core/sortkeys.h"

#include "platform/cnumbers.h"

#include <algorithm>
#include <numeric>

int ReadIntegerKey(QStringView text)
{
    return marlog::CAtoi(text);
}

int ReadCurrencyKey(QStringView text)
{
    // Only the first 255 characters are kept, and every "." is removed before reading. For
    // example, "1.234.567" becomes "1234567", which ReadIntegerKey then reads as 1234567.
    QString digits = text.left(255).toString();
    digits.remove(u'.');
    return ReadIntegerKey(digits);
}

int CompareTextKeys(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // The raw compare result can be any negative or positive value, so it is folded to -1, 0 or 1.
    // This lets the sort multiply it by the direction sign.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareNumberKeys(int a, int b)
{
    return a == b ? 0 : (a > b ? 1 : -1);
}

std::vector<int> SortedRowOrder(const std::vector<QString>& texts, SortKeyKind kind, bool ascending)
{
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // Multiplying by -1 reverses every comparison for a descending sort. Equal keys still compare
    // as 0, which is not below 0, so the stable sort leaves tied rows in their original order.
    const int sign = ascending ? 1 : -1;
    if (kind == SortKeyKind::Text) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return sign * CompareTextKeys(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]) < 0;
        });
        return order;
    }
    // Each text is read once, before sorting, so the comparator never parses a string again. This
    // also means a tie between two numeric keys depends only on their parsed values.
    std::vector<int> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys[i] = kind == SortKeyKind::Currency ? ReadCurrencyKey(texts[i]) : ReadIntegerKey(texts[i]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sign * CompareNumberKeys(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]) < 0;
    });
    return order;
}
