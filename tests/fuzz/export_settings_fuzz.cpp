// The ASCII export's date format as it is read back from the registry and
// used for every row. The first byte picks the input: even, the rest is
// the whole hive file; odd, the rest is the format text stored through the
// setting. The format read back must give the same bytes through the
// export's prepared formatter as through the time tag, for any time.
#include "wizards/columnwriter/core/exportsettings.h"
#include "wizards/columnwriter/core/registrysetting.h"
#include "wizards/columnwriter/core/timeformatter.h"

#include "hivefile.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace marlog::columnwriter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QFile::remove(FuzzHiveFile());
    if (data[0] % 2 == 0) {
        QFile file(FuzzHiveFile());
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(rest);
        file.close();
    } else {
        CRegistrySetting(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey),
                         Hive::CurrentUser)
            .Write(QString::fromLatin1(rest));
    }

    // As the export run reads it.
    CRegistrySetting setting(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey),
                             Hive::CurrentUser);
    QString format;
    setting.Read(&format);
    if (format.isEmpty())
        format = QString::fromLatin1(kDefaultExportDateFormat);

    TimeFormatter formatter(format);
    const TimeTag tags[] = { TimeTag::fromParts(1999, 12, 31, 23, 59, 59), TimeTag::fromParts(2026, 7, 4, 0, 0, 0),
                             TimeTag::fromParts(1900, 1, 1, 12, 30, 5), TimeTag::fromDate(-700000.0) };
    for (const TimeTag& tag : tags) {
        const std::string text = formatter.Format(tag);
        // The export writes single-byte text: what Latin-1 cannot hold is '?'.
        const QByteArray expected = tag.format(format).toLatin1();
        if (QByteArrayView(text.data(), qsizetype(text.size())) != expected) {
            std::fprintf(stderr, "format \"%s\" gives \"%s\", the time tag \"%s\"\n", qPrintable(format), text.c_str(),
                         expected.constData());
            std::abort();
        }
    }
    return 0;
}
