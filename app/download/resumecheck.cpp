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
    if (count == sent) {
        if (count == 0)
            return {}; // reset, nothing sent, nothing held: the reader's first record comes next
        WordArray own;
        TimeTag time;
        if (SUCCEEDED(records->GetRecord(count - 1, &own, &time)) && own == ServerWordsToRecord(std::move(last)))
            return {};
    }
    if (sent == 0)
        return text(resumetext::ResetSince);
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
