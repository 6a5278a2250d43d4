#include "download/resumecheck.h"

#include "devices/serialbridge.h"
#include "download/recordcounts.h"

#include "interfaces/ikvbrawdata.h"

namespace {

QString Reason(CSerialBridge* bridge, const QString& port, IKVBRawdata* records)
{
    int sent = 0;
    WordArray last;
    const ReaderStream state = bridge->KVBLastRecordSent(port, &sent, &last);
    auto text = [&](const char* reason) { return QString::fromLatin1(reason).arg(port); };
    switch (state) {
    case ReaderStream::NoReader:
        return text(resumetext::NoReader).arg(bridge->GetInstalledDevice(port));
    case ReaderStream::NotStarted: return text(resumetext::NotStarted);
    case ReaderStream::Erased: return text(resumetext::Erased);
    case ReaderStream::Unplugged: return text(resumetext::Unplugged);
    case ReaderStream::SetUpAnew: return text(resumetext::SetUpAnew);
    case ReaderStream::Unread: return text(resumetext::Unread);
    case ReaderStream::Follows:
        break;
    }
    std::int32_t count = 0;
    records->GetRecordCount(&count);
    if (sent == 0) {
        // Reset, and nothing sent yet: its first record comes next, which
        // follows only an empty document.
        return count == 0 ? QString() : text(resumetext::ResetSince);
    }
    // The document's last record now, after whatever edits, is the last
    // one the reader sent: what it sends next follows it.
    WordArray own;
    TimeTag time;
    if (count > 0 && SUCCEEDED(records->GetRecord(count - 1, &own, &time)) && own == ServerWordsToRecord(std::move(last)))
        return {};
    return text(resumetext::OtherRecords).arg(sent).arg(count);
}

} // namespace

QString ResumeRefusal(CSerialBridge* bridge, const QString& port, IKVBRawdata* records)
{
    if (!bridge || !records)
        return {}; // nothing to resume on: the command reports that itself
    const QString reason = Reason(bridge, port, records);
    return reason.isEmpty() ? QString() : QString::fromLatin1(resumetext::Refused).arg(reason);
}
