#pragma once
// Saving a user's file whole or not at all.
//
// Every writer of user files (record documents, port set-ups, the station
// library files, station information files, ASCII exports) goes through
// WriteFileWhole. The writer fills a device whose bytes go to a new
// temporary file in the target's folder; every write is checked, the last
// buffered bytes are written and checked, the file is synced to disk and
// closed, and only then renamed over the target (then the folder is
// synced). The temporary file's name is the target's, cut short as far as
// the folder's name limit needs, with a random ending. Any failure on the way, including a writer that returns false,
// removes the temporary file and leaves the old file byte for byte as it
// was.
#include <QIODevice>
#include <QString>

#include <functional>

#include "platform_export.h"

// Why no file can be made under this name (a name holding a NUL
// character: the system would take only the part before it); empty for
// a usable name.
MARLOG_PLATFORM_EXPORT QString FileNameFault(const QString& path);

// One file that could not be written or read, as messages name it: its
// path, and why (the reason WriteFileWhole gives) on the next line.
MARLOG_PLATFORM_EXPORT QString FileFailureLines(const QString& path, const QString& why);

// Writes the file at path (through symbolic links, however many, the file
// they name at the end). A file the user may not write is refused, and so
// is a name FileNameFault finds fault with. A new file gets the usual
// permissions; a replaced file keeps its own.
// On failure *error (when given) says why, with the system's reason
// ("Cannot create the file: Permission denied", "Write error: No space
// left on device", "Cannot create the file: File name too long"); a writer
// that returns false gives "Nothing was written".
MARLOG_PLATFORM_EXPORT bool WriteFileWhole(const QString& path, const std::function<bool(QIODevice&)>& writer,
                                           QString* error);

// A write past the process's file-size limit fails (EFBIG) like a full
// disk instead of ending the process with SIGXFSZ. The program sets this
// at start; WriteFileWhole sets it again before every save.
MARLOG_PLATFORM_EXPORT void IgnoreFileSizeSignal();
