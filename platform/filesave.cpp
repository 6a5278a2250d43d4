#include "filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(const char* step, int code)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(code)));
}

// A write-only device over a file descriptor. Bytes are gathered in a
// buffer of its own and written in large pieces; the first failed write
// fails every later write and is kept for the caller.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    bool isSequential() const override { return true; }

    // Writes what is still buffered; false when this or an earlier write
    // failed.
    bool flushBuffer()
    {
        if (m_failedCode != 0)
            return false;
        const char* at = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, at, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
                return false;
            }
            if (n == 0) {
                fail(EIO);
                return false;
            }
            at += n;
            left -= n;
        }
        m_buffer.clear();
        return true;
    }

    int failedCode() const { return m_failedCode; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failedCode != 0)
            return -1;
        m_buffer.append(data, qsizetype(size));
        if (m_buffer.size() >= kBufferSize && !flushBuffer())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    // The system's reason alone: an archive writing through the device
    // puts its own "Write error: " before it.
    void fail(int code)
    {
        m_failedCode = code;
        setErrorString(QString::fromLocal8Bit(std::strerror(code)));
    }

    int m_fd;
    QByteArray m_buffer;
    int m_failedCode = 0;
};

// The file a save replaces: every symbolic link on the way is followed, so
// the links stay links. Empty (with *code) for a loop of links.
QString SaveTarget(const QString& path, int* code)
{
    // As many levels as the system itself follows.
    constexpr int kMaxLinkLevels = 40;
    QString current = path;
    for (int level = 0; level <= kMaxLinkLevels; ++level) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return current;
        current = target;
    }
    *code = ELOOP;
    return QString();
}

// A file that exists and that this user may not write is refused, as an
// editor refuses it: replacing it by rename would only need the folder.
// Opening it for writing (nothing is truncated or written) asks the system
// with the process's own rights.
bool MayReplace(const QByteArray& target, int* code)
{
    struct stat st {};
    if (::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    *code = errno;
    return false;
}

// A name longer than its folder allows is refused with the system's own
// answer before anything is made.
bool NameFits(const QByteArray& target, int* code)
{
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0 && errno == ENAMETOOLONG) {
        *code = ENAMETOOLONG;
        return false;
    }
    return true;
}

// Opens a new file beside the target, named after it: the target's name
// (cut short where the name would pass the folder's limit, never inside a
// character), a dot, eight random hex digits and '~'. Any name the folder
// accepts for the target thus leaves room for the temporary one.
int CreateTemporary(const QByteArray& target, QByteArray* name, int* code)
{
    const qsizetype cut = target.lastIndexOf('/');
    const QByteArray folder = target.left(cut + 1); // with its '/'; empty for the current folder
    const QByteArray fileName = target.mid(cut + 1);
    const long nameMax = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    const qsizetype longest = std::min<qsizetype>(nameMax > 0 ? nameMax : NAME_MAX, PATH_MAX - 1 - folder.size());
    constexpr qsizetype kTailSize = 10; // ".xxxxxxxx~"
    qsizetype keep = std::clamp<qsizetype>(longest - kTailSize, 0, fileName.size());
    while (keep > 0 && keep < fileName.size() && (uchar(fileName.at(keep)) & 0xC0) == 0x80)
        --keep;
    const QByteArray stem = folder + fileName.left(keep);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + '~';
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            *code = errno;
            return -1;
        }
    }
    *code = EEXIST;
    return -1;
}

void SyncFolderOf(const QByteArray& file)
{
    const qsizetype cut = file.lastIndexOf('/');
    const QByteArray folder = cut < 0 ? QByteArray(".") : cut == 0 ? QByteArray("/") : file.left(cut);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString FileNameFault(const QString& path)
{
    if (path.contains(QChar(0)))
        return QStringLiteral("A file name may not hold a NUL character.");
    return QString();
}

QString FileFailureLines(const QString& path, const QString& why)
{
    return path + QLatin1Char('\n') + why;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool WriteFileWhole(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    auto report = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (const QString fault = FileNameFault(path); !fault.isEmpty())
        return report(fault);
    IgnoreFileSizeSignal();
    int code = 0;
    const QString target = SaveTarget(path, &code);
    if (target.isEmpty())
        return report(SystemError("Cannot write the file", code));
    const QByteArray targetName = QFile::encodeName(target);
    if (!NameFits(targetName, &code))
        return report(SystemError("Cannot create the file", code));
    if (!MayReplace(targetName, &code))
        return report(SystemError("Cannot write the file", code));
    QByteArray tempName;
    const int fd = CreateTemporary(targetName, &tempName, &code);
    if (fd < 0)
        return report(SystemError("Cannot create the file", code));

    auto discard = [&](const QString& why) {
        ::close(fd);
        ::unlink(tempName.constData());
        return report(why);
    };

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    bool written = false;
    int failedCode = 0;
    {
        CheckedFileDevice device(fd);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        written = writer(device);
        if (written && !device.flushBuffer())
            written = false;
        failedCode = device.failedCode();
        device.close();
    }
    if (failedCode != 0)
        return discard(SystemError("Write error", failedCode));
    if (!written)
        return discard(QStringLiteral("Nothing was written"));
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return discard(SystemError("Cannot write the file to disk", errno));
    }
    if (::close(fd) != 0) {
        const int closeCode = errno;
        ::unlink(tempName.constData());
        return report(SystemError("Cannot write the file to disk", closeCode));
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        const int renameCode = errno;
        ::unlink(tempName.constData());
        return report(SystemError("Cannot replace the file", renameCode));
    }
    SyncFolderOf(targetName);
    return true;
}
