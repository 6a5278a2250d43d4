/*
 * Each pass searches again from the start, so occurrences formed across a replacement's edges are
 * replaced as well.
 */
#include "textreplace.h"

bool ReplaceAll(QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty() || replacement.contains(search))
        return false;
    bool replaced = false;
    for (qsizetype at = text.indexOf(search); at >= 0; at = text.indexOf(search)) {
        text.replace(at, search.size(), replacement);
        replaced = true;
    }
    return replaced;
}
