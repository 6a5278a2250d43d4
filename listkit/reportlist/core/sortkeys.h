#pragma once
// Sort keys of the report list: a column's texts compared as text (without
// regard to case), as integers, or as currency amounts (integers written
// with "." as thousands separator).
#include <QString>
#include <QStringView>

#include <vector>

enum class SortKeyKind { Text, Numeric, Currency };

// The text read as an integer: leading white space and a sign allowed,
// reading stops at the first non-digit; 0 when there is no digit; values
// beyond the int range saturate.
int ReadIntegerKey(QStringView text);
// The text without its "." separators (only the first 255 characters
// count), then read as an integer.
int ReadCurrencyKey(QStringView text);

// -1, 0 or 1.
int CompareTextKeys(const QString& a, const QString& b);
int CompareNumberKeys(int a, int b);

// The order of rows (indices into texts) sorted by their texts; rows with
// equal keys keep their order.
std::vector<int> SortedRowOrder(const std::vector<QString>& texts, SortKeyKind kind, bool ascending);
