#pragma once
// Saves cut short by a full disk, for real: the save runs in a child
// process whose files may not grow beyond a limit (RLIMIT_FSIZE, the write
// then fails with EFBIG as on a full disk), or as a user who may not write
// to the file's folder. The sweep moves the limit across the whole size of
// the new file, byte by byte around the places where buffered writers
// flush (the start, the last 16 KiB, the end) and in steps elsewhere.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace savesweep {

// What a save did, as the child reports it: whether it said it succeeded
// and the messages it showed the user.
struct Outcome {
    bool saved = false;
    QStringList messages;
};

// A save in the child: returns the outcome. It runs with stdout and
// stderr as they are; the child ends without running destructors.
using Save = std::function<Outcome()>;

// Runs save in a child process with files limited to limit bytes (none:
// no limit); unprivileged drops root's right to write where the file
// modes forbid it. An empty
// optional when the child crashed or reported nothing.
std::optional<Outcome> RunInChild(const Save& save, std::optional<qint64> limit, bool unprivileged = false);

// The limits to try for a file of size bytes (all below size).
std::vector<qint64> Limits(qint64 size);

QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);
// The names in a folder (files only, hidden ones too).
QStringList FilesIn(const QString& folder);

// The whole check for one writer. path holds old (written here first);
// save replaces it. The unlimited save must succeed and show nothing; its
// bytes are the new file (returned through newBytes). Then, for every
// limit below the new file's size, the save must fail, show messages that
// begin with failureMessages (one each; a message may go on with the
// system's reason), leave the old file byte-identical and leave no other
// file behind; a limit of exactly the new size succeeds with the same
// bytes. Then the save runs on a folder it may not write to, and on a file
// it may not write to, with the same checks (and readOnlyMessages when
// those differ). Last the file is made a link to a link to the real file:
// the save must write the real file and keep both links. Returns the
// problems found, empty when none.
QStringList Sweep(const QString& path, const QByteArray& old, const Save& save, const QStringList& failureMessages,
                  QByteArray* newBytes = nullptr, const std::optional<QStringList>& readOnlyMessages = std::nullopt);

} // namespace savesweep
