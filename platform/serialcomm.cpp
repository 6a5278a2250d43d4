/*
 * Maps COM port numbers to serial device nodes and drives one port per CMSComm object. ComPortPath
 * takes the mapping from MARLOG_COMPORT_MAP when that is set, else from a registry key that
 * RegistryMap keeps, adding newly found machine devices to it. SetPortOpen checks the device
 * against the process-wide set of open canonical paths, this process's own leftover exclusive
 * marks and the device's exclusive mode, then opens it with QSerialPort, sets exclusive mode and
 * applies termios settings. Received bytes collect in m_in from Qt's buffer and the kernel; OnComm
 * and PortLost report events, and a lost device is handled from the event loop. The open set and
 * the leftover marks are shared by every CMSComm and guarded by g_openMutex.
 */
#include "serialcomm.h"

#include "registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Only COM1 to COM16 are mapped; any number outside that range has no path.
constexpr int kMaxPort = 16;
// The registry key whose values, named COM1, COM2 and so on, hold device paths.
const char* const kComMapKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
// The longest wait, per stall, for a full output queue to take more bytes in SetOutput.
constexpr int kWriteTimeoutMs = 5000;

// Device paths open in this process; a second open of one is refused.
QMutex g_openMutex;
// Holds canonical paths, so a symbolic link and its target count as one device; read and changed
// only under g_openMutex.
QSet<QString>& OpenPaths()
{
    static QSet<QString> paths;
    return paths;
}

// True when another holder put the device in exclusive mode, or the device
// refuses to open for that reason.
bool HeldExclusively(const QString& path, QString* why, int* error = nullptr)
{
    // Non-blocking so the open does not wait on modem lines, and without becoming the controlling
    // terminal. Any open failure counts as held, with errno handed back so DescribePort can tell
    // permission, absence and busy apart.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        // A line another holder put in exclusive mode refuses to open for
        // everyone but the administrator, with EBUSY.
        if (why)
            *why = e == EBUSY ? QStringLiteral("port in use by another program") : QString::fromLocal8Bit(strerror(e));
        if (error)
            *error = e;
        return true;
    }
    int exclusive = 0;
#ifdef TIOCGEXCL
    // A failing query, or a system without it, counts as not exclusive.
    if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0)
        exclusive = 0;
#endif
    const bool isTty = ::isatty(fd);
    ::close(fd);
    // Something that opens but is no terminal is reported as held, with ENOTTY.
    if (!isTty) {
        if (why)
            *why = QStringLiteral("not a serial device");
        if (error)
            *error = ENOTTY;
        return true;
    }
    if (exclusive && why)
        *why = QStringLiteral("port in use by another program");
    if (exclusive && error)
        *error = EBUSY;
    return exclusive != 0;
}

// Which device node a path is: a node made anew (a device plugged in
// again, a terminal number given out again) is another one.
struct NodeId {
    dev_t dev = 0;
    ino_t ino = 0;
    dev_t rdev = 0;
    timespec changed {};
    bool operator==(const NodeId& o) const
    {
        // The status-change time is part of the identity, so a node whose status changed since it
        // was recorded compares unequal, just as a re-created node does.
        return dev == o.dev && ino == o.ino && rdev == o.rdev && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Nothing when the path cannot be examined, for example after the device node was removed.
std::optional<NodeId> NodeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return NodeId { st.st_dev, st.st_ino, st.st_rdev, st.st_ctim };
}

// Devices whose line hung up while this process held them, and whose node
// stayed (the other end of a pseudo-terminal still open, another holder of
// the line): the exclusive mode this process had set could not be taken
// back through the hung-up descriptor and stays on the line, although no
// one holds it. Such a mark is this process's own, not another program's.
// Canonical path -> the node it was; under g_openMutex.
QMap<QString, NodeId>& LeftMarks()
{
    static QMap<QString, NodeId> marks;
    return marks;
}

// Takes the exclusive mode off a line that no descriptor of this process
// holds; false when the line cannot be opened for it (a user without
// administrator rights may not open a line in exclusive mode).
bool ClearExclusiveMode(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Where TIOCNXCL is not defined, a successful open alone counts as cleared.
    bool cleared = true;
#ifdef TIOCNXCL
    cleared = ::ioctl(fd, TIOCNXCL) == 0;
#endif
    ::close(fd);
    return cleared;
}

// After this process lost the device on `path`: takes back the exclusive
// mode it had set, or remembers the mark as its own when it cannot.
void ReleaseLostLine(const QString& path)
{
    const std::optional<NodeId> node = NodeOf(path);
    if (!node)
        return; // the node went with its device; a new one starts unmarked
    // A mark that cannot be taken off now is remembered with the node it was on, so it is only
    // held against that same node.
    if (!ClearExclusiveMode(path))
        LeftMarks().insert(path, *node);
}

// Whether the exclusive mode found on `path` may be this process's own
// leftover; it is taken off when it can be. True when the mark is still
// there and known to be this process's own.
bool OwnLeftMarkRemains(const QString& canonical)
{
    const auto it = LeftMarks().find(canonical);
    if (it == LeftMarks().end())
        return false;
    // A different node at the path or a successful clear ends the record; only a mark that still
    // cannot be cleared on the very same node is kept and reported.
    if (NodeOf(canonical) != std::optional<NodeId>(*it) || ClearExclusiveMode(canonical)) {
        LeftMarks().erase(it);
        return false;
    }
    return true;
}

constexpr const char* kOwnLeftMark = "its device went away while this program held it and is not back";

// The group that grants access to the device; empty when the user owns it
// (then no group helps) or when it cannot be told.
QString OwningGroup(const QString& path)
{
    struct stat st {};
    // A node the effective user owns, or one that cannot be examined, yields no group; a group id
    // with no name is given as its number.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid == ::geteuid())
        return {};
    if (const group* g = ::getgrgid(st.st_gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(st.st_gid);
}

// "COM3=/dev/pts/5;COM4=/dev/ttyUSB0" from the environment; nullopt when unset.
std::optional<QMap<int, QString>> EnvironmentMap()
{
    // Set but empty still counts: the map is then empty, no port has a path and the registry is
    // not consulted.
    if (!qEnvironmentVariableIsSet("MARLOG_COMPORT_MAP"))
        return std::nullopt;
    QMap<int, QString> map;
    const QString text = qEnvironmentVariable("MARLOG_COMPORT_MAP");
    // The COM prefix matches in any case, and spaces around the name and the path are dropped. For
    // "com3 = /dev/pts/5;COM20=/dev/x;junk" the result is {3: /dev/pts/5}: COM20 is past kMaxPort
    // and junk does not match.
    static const QRegularExpression entry(QStringLiteral("^\\s*COM(\\d+)\\s*=\\s*(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto m = entry.match(part);
        if (!m.hasMatch())
            continue;
        const int port = m.captured(1).toInt();
        if (port >= 1 && port <= kMaxPort)
            map.insert(port, m.captured(2));
    }
    return map;
}

// The machine's serial devices, in natural order (ttyS2 before ttyS10).
QStringList MachineSerialDevices()
{
    // Only these families with a trailing number are taken; the number is kept as an integer for
    // sorting.
    static const QRegularExpression name(QStringLiteral("^(ttyS|ttyUSB|ttyACM|ttyAMA|ttyXRUSB|rfcomm)(\\d+)$"));
    struct Dev {
        QString family;
        int number;
    };
    std::vector<Dev> found;
    const QDir sys(QStringLiteral("/sys/class/tty"));
    for (const QString& entry : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const auto m = name.match(entry);
        if (!m.hasMatch())
            continue;
        // Only entries backed by a device, those with a device link, are listed.
        if (!QFileInfo::exists(sys.filePath(entry + QStringLiteral("/device"))))
            continue;
        QFile type(sys.filePath(entry + QStringLiteral("/type")));
        // When the type file cannot be read, the line is kept.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue; // a serial line without a UART behind it
        found.push_back({ m.captured(1), m.captured(2).toInt() });
    }
    // Family name first, then the number as an integer, so ttyS2 sorts before ttyS10 where plain
    // text order would put it after.
    std::sort(found.begin(), found.end(), [](const Dev& a, const Dev& b) {
        return a.family != b.family ? a.family < b.family : a.number < b.number;
    });
    QStringList paths;
    for (const Dev& dev : found)
        paths << QStringLiteral("/dev/%1%2").arg(dev.family).arg(dev.number);
    return paths;
}

// The registry map, with devices new to it given the lowest free numbers.
QMap<int, QString> RegistryMap()
{
    QMap<int, QString> map;
    RegistryKey key;
    // Created rather than opened, so new devices can be recorded on first use; when that fails
    // there is no mapping at all.
    if (!key.create(Hive::LocalMachine, QString::fromLatin1(kComMapKey)))
        return map;
    QSet<QString> known;
    // Stored entries keep their numbers and their devices get no second one; entries whose device
    // is gone stay in the map.
    for (int port = 1; port <= kMaxPort; ++port) {
        if (const auto path = key.string(ComPortName(port)); path && !path->isEmpty()) {
            map.insert(port, *path);
            known.insert(*path);
        }
    }
    // next only rises, so each free number is given once. Example: with COM1=/dev/ttyS0 stored and
    // ttyS0 and ttyUSB0 present, ttyUSB0 becomes COM2 and is written back, keeping COM2 on later
    // runs. Devices past the sixteenth number get none.
    int next = 1;
    for (const QString& device : MachineSerialDevices()) {
        if (known.contains(device))
            continue;
        while (next <= kMaxPort && map.contains(next))
            ++next;
        if (next > kMaxPort)
            break;
        map.insert(next, device);
        // The write's result is not checked; the device is mapped for this call either way.
        key.setString(ComPortName(next), device);
    }
    return map;
}

} // namespace

QString CanonicalPath(const QString& path)
{
    // Symbolic links are resolved; a path that does not exist, whose canonical form is empty, is
    // used as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString ComPortName(int port)
{
    return QStringLiteral("COM%1").arg(port);
}

bool ComPortMapFromEnvironment()
{
    return qEnvironmentVariableIsSet("MARLOG_COMPORT_MAP");
}

QString PermissionAdvice(const QString& path, const QString& group)
{
    // With no group to name, or when root owns the device, only the administrator can help.
    if (group.isEmpty() || group == QLatin1String("root"))
        return QStringLiteral("You may not open %1: ask the administrator for access to it.").arg(path);
    return QStringLiteral("You may not open %1: your user must be in the group \"%2\" that owns it "
                          "(for example: sudo usermod -aG %2 $USER); log out and log in again after adding it.")
        .arg(path, group);
}

QString ComPortPath(int port)
{
    if (port < 1 || port > kMaxPort)
        return {};
    // The environment map, when set, replaces the registry entirely.
    if (const auto env = EnvironmentMap())
        return env->value(port);
    return RegistryMap().value(port);
}

bool SerialSettings::parse(const QString& text, SerialSettings* out)
{
    // Takes text such as "9600,N,8,1": baud, parity letter, data bits and stop bits, with spaces
    // allowed around each.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toUpper();
    // Parity is one of N, E, O, M and S, in either case.
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return false;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return false;
    const QString stop = parts[3].trimmed();
    // Only the exact texts 1, 2 and 1.5 are taken; 1.5 is stored as 15.
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = 15;
    else
        return false;
    // out may be null to check the text only; it is written only when every part is valid.
    if (out)
        *out = s;
    return true;
}

struct CMSComm::Impl {
    // Made on open as a child of this object and dropped by release; null while closed and after a
    // loss.
    QSerialPort* port = nullptr;
    // Set right after the path enters OpenPaths and cleared by release when it is taken out again.
    QString path; // canonical path registered in OpenPaths()
    // True while pullKernel waits on the port, so readyRead then only appends and raises no event.
    bool inInput = false;
    // A loss is queued for the event loop; further errors are ignored until it runs.
    bool lostPending = false;
};

CMSComm::CMSComm(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
}

CMSComm::~CMSComm()
{
    release();
}

bool CMSComm::SetCommPort(short port)
{
    // The port number cannot change while the port is open.
    if (GetPortOpen())
        return false;
    m_commPort = port;
    return true;
}

bool CMSComm::SetHandshaking(long mode)
{
    if (mode < comNone || mode > comRTSXOnXOff)
        return false;
    m_handshaking = mode;
    // While open, the new mode goes to the line at once and its failure is the result; the stored
    // mode stays changed either way.
    return GetPortOpen() ? applySettings() : true;
}

bool CMSComm::SetSettings(const QString& settings)
{
    // Invalid text is refused and the previous settings are kept.
    if (!SerialSettings::parse(settings, nullptr))
        return false;
    m_settings = settings;
    return GetPortOpen() ? applySettings() : true;
}

bool CMSComm::GetPortOpen() const
{
    return d->port && d->port->isOpen();
}

QString CMSComm::DevicePath() const
{
    return GetPortOpen() ? d->port->portName() : QString();
}

bool CMSComm::ProbePort(int port)
{
    // True only for a free port: any problem, including the port being open in this process, makes
    // it false.
    const QString path = ComPortPath(port);
    if (path.isEmpty())
        return false;
    return DescribePort(port).problem == PortProblem::None;
}

CMSComm::PortState CMSComm::DescribePort(int port)
{
    PortState state;
    state.port = port;
    state.path = ComPortPath(port);
    if (state.path.isEmpty()) {
        state.problem = PortProblem::NotMapped;
        state.reason = ComPortMapFromEnvironment()
            ? QStringLiteral("not named in MARLOG_COMPORT_MAP")
            : QStringLiteral("no serial device on this number");
        return state;
    }
    {
        // The open set and the leftover marks are read under the lock; the device itself is
        // examined after the lock is released.
        QMutexLocker lock(&g_openMutex);
        const QString canonical = CanonicalPath(state.path);
        if (OpenPaths().contains(canonical)) {
            state.problem = PortProblem::OpenHere;
            state.reason = QStringLiteral("open in this program");
            return state;
        }
        // A mark this process left on the same node is reported as Gone rather than Busy, since no
        // other program holds the line.
        if (OwnLeftMarkRemains(canonical)) {
            state.problem = PortProblem::Gone;
            state.reason = QString::fromLatin1(kOwnLeftMark);
            return state;
        }
    }
    int error = 0;
    // No problem also clears any reason HeldExclusively may have set.
    if (!HeldExclusively(state.path, &state.reason, &error)) {
        state.problem = PortProblem::None;
        state.reason.clear();
        return state;
    }
    // The errno of the failed open, or the EBUSY or ENOTTY that HeldExclusively sets, picks the
    // problem; only a permission problem looks up the owning group.
    switch (error) {
    case EACCES:
    case EPERM:
        state.problem = PortProblem::Permission;
        state.group = OwningGroup(state.path);
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        state.problem = PortProblem::NoDevice;
        break;
    case EBUSY:
        state.problem = PortProblem::Busy;
        break;
    case ENOTTY:
        state.problem = PortProblem::NotSerial;
        break;
    default:
        state.problem = PortProblem::Other;
        break;
    }
    return state;
}

QString CMSComm::DescribePortProblem(const PortState& state)
{
    const QString name = ComPortName(state.port);
    // An unmapped port has no path to show, only the reason.
    if (state.path.isEmpty())
        return QStringLiteral("%1: %2").arg(name, state.reason);
    // For example "COM3 = /dev/ttyUSB0: free", otherwise the reason, followed by advice for a
    // permission problem.
    QString line = QStringLiteral("%1 = %2: %3").arg(name, state.path,
        state.problem == PortProblem::None ? QStringLiteral("free") : state.reason);
    if (state.problem == PortProblem::Permission)
        line += QStringLiteral(". ") + PermissionAdvice(state.path, state.group);
    return line;
}

bool CMSComm::SetPortOpen(bool open)
{
    if (!open) {
        release();
        return true;
    }
    // Opening an already open port succeeds without doing anything.
    if (GetPortOpen())
        return true;
    m_lastError.clear();
    const QString path = ComPortPath(m_commPort);
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("%1 is not a serial port of this computer").arg(ComPortName(m_commPort));
        return false;
    }
    const QString canonical = CanonicalPath(path);
    {
        // The checks and the insertion into OpenPaths happen under one lock, so two objects of
        // this process cannot both pass and open one device.
        QMutexLocker lock(&g_openMutex);
        if (OpenPaths().contains(canonical)) {
            m_lastError = QStringLiteral("%1 is already open").arg(ComPortName(m_commPort));
            return false;
        }
        if (OwnLeftMarkRemains(canonical)) {
            m_lastError = QStringLiteral("%1 = %2: %3").arg(ComPortName(m_commPort), path, QString::fromLatin1(kOwnLeftMark));
            return false;
        }
        QString why;
        int error = 0;
        if (HeldExclusively(path, &why, &error)) {
            m_lastError = QStringLiteral("%1 = %2: %3").arg(ComPortName(m_commPort), path, why);
            if (error == EACCES || error == EPERM)
                m_lastError += QStringLiteral(". ") + PermissionAdvice(path, OwningGroup(path));
            return false;
        }
        // Registered before the real open; every later failure goes through release, which takes
        // it out again.
        OpenPaths().insert(canonical);
    }
    d->path = canonical;
    d->port = new QSerialPort(this);
    d->port->setPortName(path);
    // The path as mapped is opened, not its canonical form.
    if (!d->port->open(QIODevice::ReadWrite)) {
        m_lastError = QStringLiteral("%1 = %2: %3").arg(ComPortName(m_commPort), path, d->port->errorString());
        release();
        return false;
    }
    ::ioctl(d->port->handle(), TIOCEXCL);
    if (!applySettings()) {
        release();
        return false;
    }
    // Input left over from an earlier, lost device is dropped.
    m_in.clear();
    // Signals are connected only once the port is fully set up.
    connect(d->port, &QSerialPort::readyRead, this, &CMSComm::onReadyRead);
    connect(d->port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });
    return true;
}

bool CMSComm::applySettings()
{
    SerialSettings s;
    if (!SerialSettings::parse(m_settings, &s)) {
        m_lastError = QStringLiteral("bad settings \"%1\"").arg(m_settings);
        return false;
    }
    QSerialPort* p = d->port;
    // Starts from the line's current attributes, so flags ApplySerialSettings does not touch keep
    // their values.
    termios tio {};
    if (::tcgetattr(p->handle(), &tio) != 0) {
        m_lastError = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // A rate missing from the termios table leaves the speed alone, and QSerialPort sets it after
    // tcsetattr. Example: 250000 is not in the table, so it goes through setBaudRate, and a
    // refusal clears the port's error and fails.
    const bool standardRate = ApplySerialSettings(&tio, s, m_handshaking);
    if (::tcsetattr(p->handle(), TCSANOW, &tio) != 0) {
        m_lastError = QStringLiteral("%1: %2").arg(ComPortName(m_commPort), QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    if (!standardRate && !p->setBaudRate(s.baud)) {
        m_lastError = QStringLiteral("%1: baud rate %2 not supported").arg(ComPortName(m_commPort)).arg(s.baud);
        p->clearError();
        return false;
    }
    return true;
}

bool ApplySerialSettings(termios* tio, const SerialSettings& s, long handshaking)
{
    static const std::pair<int, speed_t> rates[] = { { 50, B50 }, { 75, B75 }, { 110, B110 }, { 134, B134 },
        { 150, B150 }, { 200, B200 }, { 300, B300 }, { 600, B600 }, { 1200, B1200 }, { 1800, B1800 },
        { 2400, B2400 }, { 4800, B4800 }, { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 },
        { 57600, B57600 }, { 115200, B115200 }, { 230400, B230400 }, { 460800, B460800 },
        { 921600, B921600 } };
    bool standard = false;
    // Each baud is listed once, so at most one entry matches.
    for (const auto& [baud, code] : rates) {
        if (baud == s.baud) {
            ::cfsetispeed(tio, code);
            ::cfsetospeed(tio, code);
            standard = true;
        }
    }
    // Size, parity, stop-bit and hardware flow bits are cleared first, so settings from an earlier
    // call do not remain.
    tio->c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CREAD enables the receiver and CLOCAL ignores the modem control lines.
    tio->c_cflag |= CREAD | CLOCAL;
    switch (s.dataBits) {
    case 5: tio->c_cflag |= CS5; break;
    case 6: tio->c_cflag |= CS6; break;
    case 7: tio->c_cflag |= CS7; break;
    // parse allows only 5 to 8 bits, so the default case is 8.
    default: tio->c_cflag |= CS8; break;
    }
    switch (s.parity) {
    case 'E': tio->c_cflag |= PARENB; break;
    case 'O': tio->c_cflag |= PARENB | PARODD; break;
    // With CMSPAR, PARODD makes the parity bit always 1 (mark), and without it the bit is always 0
    // (space).
    case 'M': tio->c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': tio->c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    tio->c_iflag &= ~tcflag_t(INPCK | ISTRIP | IXON | IXOFF | IXANY);
    // Input parity is checked whenever a parity is sent.
    if (s.parity != 'N')
        tio->c_iflag |= INPCK;
    if (s.stopBits != 1)
        tio->c_cflag |= CSTOPB; // 1.5 with five data bits
    // comRTS and comRTSXOnXOff use RTS/CTS; comXOnXoff and comRTSXOnXOff use software flow control
    // in both directions.
    if (handshaking == CMSComm::comRTS || handshaking == CMSComm::comRTSXOnXOff)
        tio->c_cflag |= CRTSCTS;
    if (handshaking == CMSComm::comXOnXoff || handshaking == CMSComm::comRTSXOnXOff)
        tio->c_iflag |= IXON | IXOFF;
    // True when the termios speed was set here.
    return standard;
}

void CMSComm::release()
{
    if (d->port) {
        QSerialPort* p = d->port;
        // Cleared before closing, so code reached from the port's signals sees this object closed.
        d->port = nullptr;
        // Disconnected so that no readyRead or error arrives from a port that is going away.
        p->disconnect(this);
        if (p->isOpen())
            p->close();
        p->deleteLater(); // may be inside one of its own signals
    }
    if (!d->path.isEmpty()) {
        QMutexLocker lock(&g_openMutex);
        // Frees the device for another open in this process.
        OpenPaths().remove(d->path);
        d->path.clear();
    }
    // Unread input goes too; the loss handler saves it first and puts it back afterwards.
    m_in.clear();
}

void CMSComm::onReadyRead()
{
    if (!d->port)
        return;
    // Read even during pullKernel, so everything Qt took in ends up in m_in.
    const QByteArray chunk = d->port->readAll();
    m_in += chunk;
    // Events are raised only outside pullKernel and only for new data.
    if (d->inInput || chunk.isEmpty())
        return;
    QPointer<CMSComm> self(this);
    // The EOF event is raised for a chunk holding the byte 0x1A when m_eofEnable is set; a handler
    // may delete this object, hence the guard.
    if (m_eofEnable && chunk.contains('\x1a')) {
        m_commEvent = comEvEOF;
        emit OnComm();
        if (!self)
            return;
    }
    // The count includes bytes still in the kernel. Example: with threshold 8, 5 bytes already
    // unread and a new chunk of 3, the count reaches 8 and comEvReceive is raised.
    if (m_rThreshold > 0 && GetInBufferCount() >= m_rThreshold) {
        m_commEvent = comEvReceive;
        emit OnComm();
    }
}

void CMSComm::onError(int error)
{
    if (!d->port || d->lostPending)
        return;
    const auto e = QSerialPort::SerialPortError(error);
    if (e == QSerialPort::NoError)
        return;
    // Resource and not-found errors mean the device went away.
    bool gone = e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError;
    if (!gone && e == QSerialPort::ReadError) {
        // A read error counts as a loss only when a poll without waiting reports hang-up, error or
        // an invalid descriptor.
        pollfd pfd { d->port->handle(), POLLIN, 0 };
        gone = ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
    }
    if (!gone) {
        // Any other error is cleared and the port stays open.
        d->port->clearError();
        return;
    }
    // Handle it from the event loop: the port may be inside one of its calls.
    d->lostPending = true;
    QTimer::singleShot(0, this, [this] {
        // Runs once per loss; if the port was closed meanwhile there is nothing left to do.
        d->lostPending = false;
        if (!d->port)
            return;
        m_lastError = QStringLiteral("%1: the device is gone").arg(ComPortName(m_commPort));
        // What arrived before the device went stays readable: the owner
        // parses it when it ends its reading.
        QByteArray unread = std::move(m_in);
        unread += d->port->readAll();
        const int fd = d->port->handle();
        char chunk[4096];
        // Drains what the kernel still holds without waiting, 4096 bytes at a time, until nothing
        // is ready or a read fails.
        for (pollfd pfd { fd, POLLIN, 0 }; fd >= 0 && ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            unread.append(chunk, n);
        }
        // Copied because release clears d->path.
        const QString path = d->path;
        release();
        {
            QMutexLocker lock(&g_openMutex);
            // The exclusive mark this process set is taken off or remembered only if no other
            // object of this process has opened the device meanwhile.
            if (!OpenPaths().contains(path))
                ReleaseLostLine(path);
        }
        // Put back after release, which empties m_in.
        m_in = std::move(unread);
        emit PortLost();
    });
}

void CMSComm::pullKernel()
{
    if (!d->port)
        return;
    int kernel = 0;
    // Nothing to do when the kernel holds no bytes or the count cannot be read.
    if (::ioctl(d->port->handle(), FIONREAD, &kernel) != 0 || kernel <= 0)
        return;
    // Let the port take what the kernel holds; readyRead only appends here.
    d->inInput = true;
    // A zero wait makes the port read whatever is ready now.
    d->port->waitForReadyRead(0);
    d->inInput = false;
    // Checked again, since the wait runs the port's own signal handling.
    if (d->port)
        m_in += d->port->readAll();
}

short CMSComm::GetInBufferCount()
{
    // Capped at 32767 to fit a short.
    if (!d->port)
        return short(std::min<qint64>(m_in.size(), 32767)); // left over from a lost device
    // Bytes in m_in, in Qt's buffer and in the kernel; for example 30000 + 5000 + 5000 is reported
    // as 32767.
    qint64 count = m_in.size() + d->port->bytesAvailable();
    int kernel = 0;
    if (::ioctl(d->port->handle(), FIONREAD, &kernel) == 0 && kernel > 0)
        count += kernel;
    return short(std::min<qint64>(count, 32767));
}

void CMSComm::SetInBufferCount(short count)
{
    // Only zero is acted on, discarding all unread input in every layer; any other count is
    // ignored.
    if (count != 0)
        return;
    m_in.clear();
    if (d->port) {
        d->port->clear(QSerialPort::Input); // Qt's buffer and the kernel's (TCIFLUSH)
        d->port->readAll();
    }
}

void CMSComm::SetOutBufferCount(short count)
{
    // Zero discards output not yet sent; any other count does nothing.
    if (count == 0 && d->port)
        d->port->clear(QSerialPort::Output);
}

QByteArray CMSComm::GetInput()
{
    // Everything waiting in Qt and in the kernel is gathered first.
    if (d->port) {
        m_in += d->port->readAll();
        pullKernel();
    }
    QByteArray out;
    // An m_inputLen above zero limits one call: with 10 and 25 bytes waiting, 10 are returned and
    // 15 stay. Zero, or no more than the limit waiting, returns all and leaves m_in empty.
    if (m_inputLen > 0 && m_in.size() > m_inputLen) {
        out = m_in.left(m_inputLen);
        m_in.remove(0, m_inputLen);
    } else {
        out.swap(m_in);
    }
    return out;
}

bool CMSComm::SetOutput(const QByteArray& bytes)
{
    if (!GetPortOpen()) {
        m_lastError = QStringLiteral("port not open");
        return false;
    }
    // Written straight to the descriptor, not through QSerialPort's buffer, so partial writes are
    // looped over here.
    const int fd = d->port->handle();
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full queue is waited on for up to kWriteTimeoutMs each time; a timeout, a zero-byte
        // write or any other error fails, and bytes already written stay sent.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd { fd, POLLOUT, 0 };
            if (::poll(&pfd, 1, kWriteTimeoutMs) > 0 && (pfd.revents & POLLOUT))
                continue;
        }
        m_lastError = QStringLiteral("%1: write failed").arg(ComPortName(m_commPort));
        return false;
    }
    // On the wire before the caller goes on (and perhaps pauses).
    while (::tcdrain(fd) != 0 && errno == EINTR) { }
    // The send event is posted rather than emitted, so it comes after the caller returns, and it
    // is dropped if the port closed in between.
    if (m_sThreshold > 0) {
        QTimer::singleShot(0, this, [this] {
            if (!GetPortOpen())
                return;
            m_commEvent = comEvSend;
            emit OnComm();
        });
    }
    return true;
}
