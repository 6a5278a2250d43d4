#pragma once
// How often the files of a folder are saved whole: a save writes a new
// file and puts it in place under the file's name (renamed over the old
// one, or linked in where there was none), and every such save is flushed
// to disk, which on a busy disk takes a second or more. Counted through
// the kernel's notices of names that come into the folder, which it queues
// as each is made.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <cerrno>
#include <cstddef>

#include <sys/inotify.h>
#include <unistd.h>

class FileReplacements {
public:
    // The files of `folder` whose names end in `suffix` (a save's own
    // scratch and lock files have endings of their own).
    FileReplacements(const QString& folder, const QString& suffix)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_suffix(suffix)
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileReplacements()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool isWatching() const { return m_fd >= 0; }

    // The saves of each file name since the last call (or the start).
    QMap<QString, int> Take()
    {
        QMap<QString, int> saves;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                return saves;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = event->len > 0 ? QFile::decodeName(QByteArray(event->name)) : QString();
                if (name.endsWith(m_suffix))
                    ++saves[name];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    QString m_suffix;
};
