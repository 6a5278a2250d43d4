#include "readerline.h"

#include "kvbprotocol.h"

#include "platform/serialcomm.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace {

// The device node behind a path as it is now: another device plugged in
// (or another terminal made) behind the same path is another node.
QString NodeIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("?");
    return QStringLiteral("%1:%2:%3.%4")
        .arg(quint64(info.st_rdev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec));
}

// Lines are used from the thread of the controls only; the lock guards the
// table against controls made on other threads in tests.
QMutex& TableLock()
{
    static QMutex lock;
    return lock;
}

// Lines by the device they are (CanonicalPath): links resolved, so that a
// reader reached under two names (its node and a /dev/serial/by-id link,
// two COM entries) is one line.
QHash<QString, std::shared_ptr<CReaderLine>>& Table()
{
    static QHash<QString, std::shared_ptr<CReaderLine>> lines;
    return lines;
}

} // namespace

std::shared_ptr<CReaderLine> CReaderLine::Open(
    const QString& path, const QString& setup, const void* holder, bool holderLostDevice)
{
    std::shared_ptr<CReaderLine> line;
    {
        QMutexLocker locker(&TableLock());
        std::shared_ptr<CReaderLine>& entry = Table()[CanonicalPath(path)];
        if (!entry)
            entry = std::make_shared<CReaderLine>();
        line = entry;
    }
    const QString node = NodeIdentity(path);
    if (line->m_node != node) {
        // Another device behind the path: nothing is known of its reader,
        // but that it was plugged in anew where one went away.
        const bool lost = line->m_history == History::Lost || holderLostDevice;
        line->m_node = node;
        line->m_setup = setup;
        line->m_holder = nullptr;
        line->Break(lost ? History::Lost : History::NotStarted);
    } else if (line->m_setup != setup) {
        // Another device type or other line settings: nothing received
        // before belongs to what the line brings now.
        line->m_setup = setup;
        line->Break(History::SetUpAnew);
    } else if (line->m_holder && line->m_holder != holder) {
        line->Leave(line->m_holder); // taken over from a device that never let go
    }
    line->m_holder = holder;
    return line;
}

std::shared_ptr<CReaderLine> CReaderLine::Find(const QString& path)
{
    QMutexLocker locker(&TableLock());
    return Table().value(CanonicalPath(path));
}

std::shared_ptr<CReaderLine> CReaderLine::Unattached()
{
    return std::make_shared<CReaderLine>();
}

void CReaderLine::Leave(const void* holder)
{
    if (m_holder != holder)
        return;
    m_holder = nullptr;
    // A halted reader sends nothing more: the next device goes on where
    // this one stopped. One still sending does so into a closed port; where
    // the line already knows why it does not follow (never started, gone,
    // set up anew), that stays the reason.
    if (stream == Stream::Sending)
        Break(m_history == History::Followed ? History::Unread : m_history);
}

void CReaderLine::DropAssembly()
{
    buffer.clear();
    record.Clear();
    ++m_generation;
}

void CReaderLine::Reset()
{
    DropAssembly();
    stream = Stream::Answering;
    m_history = History::Followed;
    ForgetSent();
}

void CReaderLine::Break(History why)
{
    DropAssembly();
    stream = Stream::Sending;
    m_history = why;
    ForgetSent();
}

void CReaderLine::ForgetSent()
{
    m_sent = 0;
    m_last = CRawRecord();
    m_lastStamp = CRawRecord();
    m_sinceStamp = 0;
}

void CReaderLine::RecordSent(const CRawRecord& sent)
{
    ++m_sent;
    m_last = sent;
    if (kvb::IsTimeStampRecord(sent)) {
        m_lastStamp = sent;
        m_sinceStamp = 0;
    } else {
        ++m_sinceStamp;
    }
}
