#pragma once
// Saving a user's file whole or not at all.
//
// Every writer of user files (record documents, port set-ups, the station
// library files, station information files, ASCII exports) goes through
// WriteFileWhole. The writer fills a device whose bytes go to a new
// temporary file in the target's folder; every write is checked, the last
// buffered bytes are written and checked, the file is synced to disk and
// closed, and only then renamed over the target (then the folder is
// synced). Any failure on the way, including a writer that returns false,
// removes the temporary file and leaves the old file byte for byte as it
// was.
#include <QIODevice>
#include <QString>

#include <functional>

#include "platform_export.h"

// Writes the file at path (through a symbolic link, the file it names).
// A new file gets the usual permissions; a replaced file keeps its own.
// On failure *error (when given) says why; a writer that returns false
// gives "Nothing was written".
MARLOG_PLATFORM_EXPORT bool WriteFileWhole(const QString& path, const std::function<bool(QIODevice&)>& writer,
                                           QString* error);
