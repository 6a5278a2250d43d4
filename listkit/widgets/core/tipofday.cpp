#include "tipofday.h"

#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {
const QString ProfileKey = QStringLiteral("Software\\Tolvane Instruments\\Marlog\\TipOfDay");
const QString ShowValue = QStringLiteral("Show");
const QString NumberValue = QStringLiteral("TipNumber");
} // namespace

std::optional<qint64> RegistryTipProfile::Read(const QString& name) const
{
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, ProfileKey))
        return std::nullopt;
    if (const auto v = key.dword(name))
        return qint64(std::int32_t(*v));
    return std::nullopt;
}

void RegistryTipProfile::Write(const QString& name, qint64 value)
{
    RegistryKey key;
    if (key.create(Hive::CurrentUser, ProfileKey))
        key.setDword(name, std::uint32_t(value));
}

TipChoice NextTipOfDay(TipProfile& profile, int tipCount)
{
    const auto show = profile.Read(ShowValue);
    if (!show) {
        profile.Write(ShowValue, 1);
        profile.Write(NumberValue, 0);
        return { 0, true };
    }
    if (*show == 0)
        return { 0, false };
    const auto number = profile.Read(NumberValue);
    if (!number) {
        profile.Write(NumberValue, 0);
        return { 0, true };
    }
    if (*number >= 0 && *number < tipCount) {
        profile.Write(NumberValue, *number + 1);
        return { int(*number), true };
    }
    profile.Write(NumberValue, 1);
    return { 0, true };
}

void WriteShowTips(TipProfile& profile, bool show)
{
    profile.Write(ShowValue, show ? 1 : 0);
}

QStringList ParseTips(QIODevice& file)
{
    QStringList tips;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Latin1);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(':')))
            continue;
        tips.append(line);
    }
    return tips;
}

std::optional<QStringList> LoadTipFile(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("TipOfDay.tip")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseTips(file);
}
