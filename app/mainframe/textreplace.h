#pragma once
// Text replacement used by the program's commands (for example a comment's
// line breaks turned into blanks).
#include <QString>

// Replaces every occurrence of `search`, searching from the start each
// time. When the replacement itself contains the search text (which would
// never end), or the search text is empty, nothing changes and the result
// is false; otherwise true when at least one replacement was made.
bool ReplaceAll(QString& text, const QString& search, const QString& replacement);
