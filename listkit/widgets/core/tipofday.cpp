/*
 * Reads Latin-1 tips one per line, skipping blank lines and lines starting with ':'; LoadTipFile
 * opens TipOfDay.tip in the given folder.
 */
#include "tipofday.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

QStringList ParseTips(QIODevice& file)
{
    QStringList tips;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Latin1);
    QString line;
    while (in.readLineInto(&line)) {
        // Dropping a trailing carriage return makes CRLF files read like LF files, so a line
        // holding only "\r" is skipped as empty.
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
