#pragma once
// A serial line that hangs up while its terminal stays (the far end of a
// pseudo-terminal still open, as a reader whose link drops), and a user
// without the administrator right, who may not open a line in exclusive
// mode. Both need the administrator right to begin with (tests run as
// root); without it they report failure and the test skips.
#include <QFile>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Hangs up the line of every descriptor open on the terminal at `path`.
inline bool HangUpLine(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool done = ::ioctl(fd, TIOCVHANGUP) == 0;
    ::close(fd);
    return done;
}

// Drops the administrator right (CAP_SYS_ADMIN) from the calling thread
// while it lives.
class WithoutAdministratorRights {
public:
    WithoutAdministratorRights()
    {
        m_saved = syscall(SYS_capget, &m_header, m_caps) == 0
            && (m_caps[CAP_SYS_ADMIN / 32].effective & Bit()) != 0;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_caps, sizeof reduced);
        reduced[CAP_SYS_ADMIN / 32].effective &= ~Bit();
        m_saved = m_saved && syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutAdministratorRights()
    {
        if (m_saved)
            syscall(SYS_capset, &m_header, m_caps);
    }
    WithoutAdministratorRights(const WithoutAdministratorRights&) = delete;
    WithoutAdministratorRights& operator=(const WithoutAdministratorRights&) = delete;
    // False when the right could not be dropped (it was not there).
    bool active() const { return m_saved; }

private:
    static constexpr unsigned Bit() { return 1u << (CAP_SYS_ADMIN % 32); }
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_caps[2] {};
    bool m_saved = false;
};
