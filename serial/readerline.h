#pragma once
// The KVB reader at the far end of a serial line, as this program knows it:
// the record it is sending and the bytes of it received so far, whether it
// was told to halt, and what it has sent since it was last reset.
//
// That belongs to the line, not to the control that reads it now: every
// document has a control of its own, and a line passes from one to another
// (a document closed, its port set "Not Used", another document connected).
// A reader halted inside a record goes on with the rest of that record
// whichever control reads the line next, and a document asks the line
// whether what the reader sends next follows its own last record.
#include "rawrecord.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CReaderLine {
public:
    // What the reader may send besides its answers to commands.
    enum class Stream {
        Sending,   // records (told XON, or not known to be stopped)
        Halted,    // told XOFF: only the last bytes sent before may still come
        Answering, // halted (or reset) and asked since: answers only, till XON
    };
    // What is known of the records the reader sends next.
    enum class History {
        Followed,   // it goes on after Sent() records since its last reset
        NotStarted, // it was never reset since this program set the line up
        Erased,     // its unit was erased
        Lost,       // its device went away
        SetUpAnew,  // the line was set up for another device or other settings
        Unread,     // it was left sending while nothing read the line
    };

    // The line of the device behind a path, whatever name reached it (a
    // link such as a /dev/serial/by-id entry is the device it names),
    // opened by `holder` with the set-up `setup` (device type and line
    // settings). The same set-up keeps what the line knows; another one
    // starts it afresh. `holderLostDevice`: the device behind the path the
    // holder read before went away, so a line that starts afresh here has
    // a reader plugged in anew.
    static std::shared_ptr<CReaderLine> Open(
        const QString& path, const QString& setup, const void* holder, bool holderLostDevice = false);
    // The line of the device behind a path when some device opened it, or
    // null.
    static std::shared_ptr<CReaderLine> Find(const QString& path);
    // A line of no device path, for a device that has not opened one.
    static std::shared_ptr<CReaderLine> Unattached();

    // The device that read the line last lets go of it. While the reader
    // was not halted, what it sends from now on is read by nobody.
    void Leave(const void* holder);
    bool HeldBy(const void* holder) const { return m_holder == holder; }

    // The record under assembly and the bytes not parsed yet.
    CRawRecord record;
    QByteArray buffer;
    // Changes whenever the record under assembly is dropped.
    quint64 Generation() const { return m_generation; }
    void DropAssembly();

    Stream stream = Stream::Sending;

    // The reader starts again from its first record, after XON.
    void Reset();
    // What the reader sends next follows nothing known: the record under
    // assembly is dropped as well.
    void Break(History why);
    // A record the port handed out (one the record definitions accept),
    // whether a document took it or not.
    void RecordSent(const CRawRecord& record);

    History history() const { return m_history; }
    // Records handed out since the last reset, and the last of them.
    qint64 Sent() const { return m_sent; }
    const CRawRecord& LastSent() const { return m_last; }
    // The last time-stamp record among them (no values when none came),
    // and how many records came after it: with the last record, they tell
    // it from an earlier record of the same words.
    const CRawRecord& LastStamp() const { return m_lastStamp; }
    qint64 SentSinceStamp() const { return m_sinceStamp; }

private:
    QString m_node;
    QString m_setup;
    const void* m_holder = nullptr;
    quint64 m_generation = 0;
    History m_history = History::NotStarted;
    qint64 m_sent = 0;
    CRawRecord m_last;
    CRawRecord m_lastStamp;
    qint64 m_sinceStamp = 0;
    void ForgetSent();
};
