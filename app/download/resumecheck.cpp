/*
 * Asks the serial bridge what the KVB reader on a port has sent since its last reset, and turns
 * the answer into Resume's refusal message, or an empty string when Resume may go on. Every state
 * except Follows is a refusal reason by itself; Follows hands the comparison to NotFollowing.
 */
#include "download/resumecheck.h"

#include "devices/serialbridge.h"
#include "download/recordcounts.h"

#include "interfaces/readerstream.h"

QString ResumeRefusal(CSerialBridge* bridge, const QString& port, IKVBRawdata* records)
{
    if (!bridge || !records)
        return {}; // nothing to resume on: the command reports that itself
    ReaderRecordsSent sent;
    WordArray last;
    WordArray stamp;
    const ReaderStream state = bridge->KVBLastRecordSent(port, &sent.records, &last, &stamp, &sent.sinceStamp);
    auto text = [&](const char* reason) { return QString::fromLatin1(reason).arg(port); };
    QString reason;
    switch (state) {
    case ReaderStream::NoReader:
        reason = text(resumetext::NoReader).arg(bridge->GetInstalledDevice(port));
        break;
    case ReaderStream::NotStarted: reason = text(resumetext::NotStarted); break;
    case ReaderStream::Erased: reason = text(resumetext::Erased); break;
    case ReaderStream::Unplugged: reason = text(resumetext::Unplugged); break;
    case ReaderStream::SetUpAnew: reason = text(resumetext::SetUpAnew); break;
    case ReaderStream::Unread: reason = text(resumetext::Unread); break;
    case ReaderStream::Follows:
        // Missing words are converted to the store's form first, or the word comparison in
        // NotFollowing would fail on any record that holds one.
        sent.last = ServerWordsToRecord(std::move(last));
        sent.lastStamp = ServerWordsToRecord(std::move(stamp));
        reason = NotFollowing(sent, records, port);
        break;
    }
    return reason.isEmpty() ? QString() : QString::fromLatin1(resumetext::Refused).arg(reason);
}
