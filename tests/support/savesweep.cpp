/*
 * Checks that a save fails cleanly when the disk fills. Each save runs in a forked child whose
 * file-size limit makes writes past a chosen byte fail, and the child sends its outcome back
 * through a pipe as a QDataStream. Sweep first saves without a limit to learn the new bytes. Then,
 * with the old file restored each time, it fails the save at every limit and checks that the old
 * bytes and the folder listing survive. Read-only and link cases follow.
 */
#include "savesweep.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <set>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace savesweep {

namespace {

// write may take fewer bytes than asked, so this loops; an error or a zero-byte write, EINTR
// included, gives false.
bool WriteAllTo(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

QByteArray ReadAllFrom(int fd)
{
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return bytes;
        bytes.append(chunk, n);
    }
}

// Gives up the rights that let root write where the permissions say no
// (overriding file modes, being treated as any file's owner), so a
// read-only folder is read-only to this process too.
bool DropFileRights()
{
    if (::geteuid() != 0)
        return true;
    // Version 3 uses two data structs of 32 capabilities each, so capability cap is bit cap % 32
    // of data[cap / 32].
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER }) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

std::optional<Outcome> RunInChild(const Save& save, std::optional<qint64> limit, bool unprivileged)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    // The child ends with _exit, so the parent's atexit handlers and static destructors do not run
    // in it.
    if (pid == 0) {
        ::close(pipeFds[0]);
        // The signal a write beyond the limit raises ends the process
        // unless the save itself keeps it away (the write then fails with
        // EFBIG, as a full disk fails with ENOSPC).
        std::signal(SIGXFSZ, SIG_DFL);
        if (limit) {
            // Soft and hard limit alike, so the save cannot lift it; exit code 2 marks a failed
            // setup, which RunInChild reports as nullopt.
            const rlimit l { rlim_t(*limit), rlim_t(*limit) };
            if (::setrlimit(RLIMIT_FSIZE, &l) != 0)
                ::_exit(2);
        }
        if (unprivileged && !DropFileRights())
            ::_exit(2);
        const Outcome outcome = save();
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        out << outcome.saved << outcome.messages;
        ::_exit(WriteAllTo(pipeFds[1], report) ? 0 : 2);
    }
    ::close(pipeFds[1]);
    // The write end was closed just before this: while the parent holds one, ReadAllFrom would
    // never see end of file.
    const QByteArray report = ReadAllFrom(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal (SIGXFSZ among them), one exiting non-zero, or one sending nothing
    // counts as a crash.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty())
        return std::nullopt;
    Outcome outcome;
    QDataStream in(report);
    in >> outcome.saved >> outcome.messages;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return outcome;
}

// Limits go into a set, so overlapping spans give each limit once, sorted, and all lie below size,
// where the save must fail. For size 20000 this gives bytes 0 to 64 and steps of 416 (20000/48).
// With tail 3616 it adds 3584 to 3648 and steps of 128 from 3616. It also adds 8 bytes on each
// side of 0, 4096, 8192, 12288 and 16384, and 19700 to 19999.
std::vector<qint64> Limits(qint64 size)
{
    std::set<qint64> limits;
    auto span = [&](qint64 from, qint64 to, qint64 step) {
        for (qint64 l = std::max<qint64>(0, from); l <= to && l < size; l += step)
            limits.insert(l);
    };
    // The start, then steps across the whole file.
    span(0, 64, 1);
    span(0, size, std::max<qint64>(1, size / 48));
    // The last 16 KiB: every byte at its start, at its end and around each
    // 4 KiB within it; steps of 128 bytes between.
    const qint64 tail = size - 16 * 1024;
    span(tail - 32, tail + 32, 1);
    span(tail, size, 128);
    for (qint64 page = (std::max<qint64>(0, tail) / 4096) * 4096; page < size; page += 4096)
        span(page - 8, page + 8, 1);
    span(size - 300, size - 1, 1);
    return { limits.begin(), limits.end() };
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList FilesIn(const QString& folder)
{
    // Hidden entries count too, so a leftover dot file is noticed; sorted, so listings compare
    // item by item.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

QStringList Sweep(const QString& path, const QByteArray& old, const Save& save, const QStringList& failureMessages,
                  QByteArray* newBytes, const std::optional<QStringList>& readOnlyMessages)
{
    QStringList problems;
    const QString folder = QFileInfo(path).absolutePath();
    if (!WriteFile(path, old))
        return { QStringLiteral("cannot write the old file")};
    const QStringList filesBefore = FilesIn(folder);

    const std::optional<Outcome> full = RunInChild(save, std::nullopt);
    // Every later case is judged against this run, so without a clean success there is nothing to
    // compare.
    if (!full || !full->saved || !full->messages.isEmpty())
        return { QStringLiteral("the unlimited save failed: %1").arg(full ? full->messages.join(u'|') : "crash") };
    const QByteArray saved = ReadFile(path);
    if (saved.isEmpty() || saved == old)
        return { QStringLiteral("the unlimited save wrote nothing new") };
    if (FilesIn(folder) != filesBefore)
        problems << QStringLiteral("the unlimited save left files: %1").arg(FilesIn(folder).join(u' '));
    if (newBytes)
        *newBytes = saved;

    // The messages must match in number and order, but each need only begin with its expected
    // text, so a path or error may follow.
    auto shows = [](const QStringList& shown, const QStringList& expected) {
        if (shown.size() != expected.size())
            return false;
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (!shown[i].startsWith(expected[i]))
                return false;
        return true;
    };
    auto checkFailed = [&](const QString& what, const std::optional<Outcome>& outcome,
                           const QStringList& expected) {
        if (!outcome) {
            problems << what + QStringLiteral(": the save crashed");
            return;
        }
        if (outcome->saved)
            problems << what + QStringLiteral(": reported success");
        if (!shows(outcome->messages, expected))
            problems << what + QStringLiteral(": showed \"%1\"").arg(outcome->messages.join(u'|'));
        if (ReadFile(path) != old)
            problems << what + QStringLiteral(": the old file changed");
        if (FilesIn(folder) != filesBefore)
            problems << what + QStringLiteral(": left %1").arg(FilesIn(folder).join(u' '));
    };

    for (const qint64 limit : Limits(saved.size())) {
        // Restored before each run so every limit starts from the same old file.
        if (!WriteFile(path, old))
            return problems << QStringLiteral("cannot restore the old file");
        checkFailed(QStringLiteral("limit %1 of %2").arg(limit).arg(saved.size()), RunInChild(save, limit), failureMessages);
        // More than 20 problems end the sweep, so a save failing at every limit does not flood the
        // result.
        if (problems.size() > 20)
            return problems;
    }

    // Exactly the size of the new file is enough.
    WriteFile(path, old);
    // A limit equal to the new size lets every byte through, so this save must succeed with the
    // bytes of the unlimited run.
    const std::optional<Outcome> exact = RunInChild(save, saved.size());
    if (!exact || !exact->saved || ReadFile(path) != saved)
        problems << QStringLiteral("limit %1, the new size: not saved whole").arg(saved.size());

    // A folder the user may not write to.
    WriteFile(path, old);
    // 0555 leaves the folder readable and searchable but not writable; the child drops root's
    // overriding rights, without which these modes would not bind it.
    if (::chmod(QFile::encodeName(folder).constData(), 0555) == 0) {
        checkFailed(QStringLiteral("read-only folder"), RunInChild(save, std::nullopt, true),
                    readOnlyMessages.value_or(failureMessages));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    } else {
        problems << QStringLiteral("cannot make the folder read-only");
    }

    // A file the user may not write, in a folder they may: refused, not
    // replaced by rename.
    WriteFile(path, old);
    const QByteArray pathName = QFile::encodeName(path);
    struct stat mode {};
    ::stat(pathName.constData(), &mode);
    // The mode was taken by stat above and is restored afterwards; only the file is read-only
    // here.
    if (::chmod(pathName.constData(), 0444) == 0) {
        checkFailed(QStringLiteral("read-only file"), RunInChild(save, std::nullopt, true),
                    readOnlyMessages.value_or(failureMessages));
        ::chmod(pathName.constData(), mode.st_mode & 07777);
    } else {
        problems << QStringLiteral("cannot make the file read-only");
    }

    // The file as a link to a link to the real file: the new bytes reach the
    // real file and both links stay links.
    const QString links = folder + QStringLiteral("/links");
    const QString middle = links + QStringLiteral("/middle");
    const QString real = links + QStringLiteral("/real");
    QDir().mkpath(links);
    // Link targets are relative to each link's own folder: path points at links/middle, which
    // points at real.
    if (WriteFile(real, old) && QFile::link(QStringLiteral("real"), middle) && QFile::remove(path)
        && QFile::link(QStringLiteral("links/middle"), path)) {
        const std::optional<Outcome> linked = RunInChild(save, std::nullopt);
        if (!linked || !linked->saved)
            problems << QStringLiteral("link chain: not saved");
        if (!QFileInfo(path).isSymLink() || !QFileInfo(middle).isSymLink())
            problems << QStringLiteral("link chain: a link was replaced by a file");
        if (ReadFile(real) != saved)
            problems << QStringLiteral("link chain: the real file did not get the new bytes");
        if (FilesIn(links) != QStringList { QStringLiteral("middle"), QStringLiteral("real") })
            problems << QStringLiteral("link chain: left %1").arg(FilesIn(links).join(u' '));
    } else {
        problems << QStringLiteral("cannot make the link chain");
    }
    // Whatever happened, the link and its folder go, and the path ends as a plain file with the
    // new bytes.
    QFile::remove(path);
    QDir(links).removeRecursively();
    WriteFile(path, saved);
    return problems;
}

} // namespace savesweep
