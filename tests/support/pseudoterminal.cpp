/*
 * Wraps a pseudo-terminal pair. The slave's termios shows back the line settings the code under
 * test chose, and the master carries the instrument's side with reads and writes bounded by poll.
 * Port mappings sit in one process-wide map, which is written whole into an environment variable
 * as COMn=path pairs joined by ';' after each change. Lines are named by links in one temporary
 * folder per process.
 */
#include "pseudoterminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    // On failure both descriptors stay -1, so isOpen() reports false.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw mode on the slave and non-blocking on the master. readMaster and writeMaster rely on the
    // latter: a read with nothing waiting returns EAGAIN instead of hanging the test.
    termios tio {};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // Removed only when it is a link of this object's; the fallback to the slave's own name must
    // not delete the device.
    if (!m_linePath.isEmpty() && m_linePath != m_slavePath)
        QFile::remove(m_linePath);
}

int PseudoTerminal::takeMaster()
{
    const int fd = m_master;
    m_master = -1;
    return fd;
}

termios PseudoTerminal::lineSettings() const
{
    termios tio {};
    ::tcgetattr(m_slave, &tio);
    return tio;
}

int PseudoTerminal::baudOf(const termios& t)
{
    static const std::pair<speed_t, int> table[] = { { B300, 300 }, { B600, 600 }, { B1200, 1200 },
        { B2400, 2400 }, { B4800, 4800 }, { B9600, 9600 }, { B19200, 19200 }, { B38400, 38400 },
        { B57600, 57600 }, { B115200, 115200 } };
    const speed_t s = ::cfgetospeed(&t);
    for (const auto& [code, baud] : table)
        if (code == s)
            return baud;
    return 0;
}

char PseudoTerminal::parityOf(const termios& t)
{
    if (!(t.c_cflag & PARENB))
        return 'N';
    return (t.c_cflag & PARODD) ? 'O' : 'E';
}

int PseudoTerminal::dataBitsOf(const termios& t)
{
    // CSIZE masks out the size bits; anything but CS5 to CS7 counts as 8.
    switch (t.c_cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

int PseudoTerminal::stopBitsOf(const termios& t)
{
    return (t.c_cflag & CSTOPB) ? 2 : 1;
}

QByteArray PseudoTerminal::readMaster(int count, int timeoutMs)
{
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    // Returns what came in time, possibly short: with count 10 and only 4 bytes sent before the
    // deadline, those 4 are returned.
    while (out.size() < count && !deadline.hasExpired()) {
        pollfd pfd { m_master, POLLIN, 0 };
        // At least 1 ms, so a nearly spent deadline does not become 0, which would make poll
        // return at once without waiting.
        if (::poll(&pfd, 1, int(std::max<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buf[4096];
        // Never reads past count, so later bytes stay on the line for the next call.
        const ssize_t n = ::read(m_master, buf, size_t(std::min<int>(int(sizeof buf), count - int(out.size()))));
        if (n > 0)
            out.append(buf, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return out;
}

bool PseudoTerminal::writeMaster(const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A partial write moves on to the rest; with the buffer full, poll waits up to 2 s for
        // room, and false is returned if none comes.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd { m_master, POLLOUT, 0 };
            if (::poll(&pfd, 1, 2000) <= 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::map<int, QString>& PseudoTerminal::map()
{
    static std::map<int, QString> m;
    return m;
}

static void WriteMapToEnvironment(const std::map<int, QString>& m)
{
    QStringList parts;
    for (const auto& [port, path] : m)
        parts << QStringLiteral("COM%1=%2").arg(port).arg(path);
    qputenv("MARLOG_COMPORT_MAP", parts.join(QLatin1Char(';')).toLocal8Bit());
}

QString PseudoTerminal::ownLinkPath(const QString& name)
{
    // Made once per process and removed at exit; if it cannot be made, every path from here is
    // empty.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/marlog-lines-XXXXXX"));
    return folder.isValid() ? folder.filePath(name) : QString();
}

const QString& PseudoTerminal::linePath()
{
    if (m_linePath.isEmpty() && !m_slavePath.isEmpty()) {
        const QString link = ownLinkPath(QStringLiteral("line-") + QFileInfo(m_slavePath).fileName());
        QFile::remove(link); // one left by an earlier terminal of that number
        // QFile::link does not replace an existing file, hence the removal above. Without a link
        // the slave's own name is used.
        if (!link.isEmpty() && QFile::link(m_slavePath, link)) {
            m_linePath = link;
        } else {
            qWarning("%s could not be linked in a folder of this program's: it goes by its own name",
                     qPrintable(m_slavePath));
            m_linePath = m_slavePath;
        }
    }
    return m_linePath;
}

void PseudoTerminal::mapTo(int port)
{
    map()[port] = linePath();
    WriteMapToEnvironment(map());
}

void PseudoTerminal::mapPath(int port, const QString& path)
{
    map()[port] = path;
    WriteMapToEnvironment(map());
}

void PseudoTerminal::clearMap()
{
    map().clear();
    WriteMapToEnvironment(map());
}

void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "marlog-test";
    static char* argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
}

bool ProcessEventsUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        // Up to 5 ms of events a turn, then a 1 ms sleep; a predicate that is true on entry
        // returns true even with timeout 0.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
