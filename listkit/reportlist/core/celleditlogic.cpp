/*
 * Window-free helpers for the cell editors: stepping through cells in reading order for Tab and
 * Shift+Tab, and searching a choice list by first letter, by prefix or by exact text.
 */
#include "listkit/reportlist/core/celleditlogic.h"

CellPosition NextEditableCell(CellPosition from, int rowCount, int columnCount,
    const std::function<bool(int column)>& editable, bool forward)
{
    if (columnCount <= 0 || rowCount <= 0 || !editable)
        return {};
    int row = from.row;
    int column = from.column;
    // One step more than there are cells: with 2 rows and 3 columns at most 7 steps, enough to
    // come back round to the start cell when nothing else is editable.
    const long long limit = static_cast<long long>(rowCount) * columnCount + 1;
    for (long long step = 0; step < limit; ++step) {
        if (forward) {
            if (++column >= columnCount) {
                column = 0;
                ++row;
            }
        } else if (--column < 0) {
            column = columnCount - 1;
            --row;
        }
        // Leaving the row range gives an invalid position instead of wrapping to the other end.
        if (row < 0 || row >= rowCount)
            return {};
        if (editable(column))
            return { row, column };
    }
    return {};
}

int FindChoiceByLetter(const QStringList& choices, int current, QChar letter)
{
    const int n = static_cast<int>(choices.size());
    if (n == 0)
        return -1;
    // An out-of-range current starts at 0; e.g. choices {Apple, Banana, Avocado}, current 1,
    // letter 'A': index 1 fails, index 2 matches, so 2.
    const int start = current >= 0 && current < n ? current : 0;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const QString& c = choices[i];
        if (!c.isEmpty() && c.at(0) == letter)
            return i;
    }
    return -1;
}

int FindCompletion(const QStringList& choices, const QString& typed)
{
    if (typed.isEmpty())
        return -1;
    // The first match in list order wins, not the shortest: with {Alpha, Al} and typed "al" the
    // answer is 0.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

int FindExactChoice(const QStringList& choices, const QString& text)
{
    for (int i = 0; i < choices.size(); ++i)
        if (!choices[i].isEmpty() && choices[i] == text)
            return i;
    return -1;
}
