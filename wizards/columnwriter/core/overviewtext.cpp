/*
 * Builds the plain-text summary for the wizard's Overview page from the source path, the target
 * path and an ExportSettings value. The three item lists are also the combo-box contents of the
 * Setup 1 page, so a stored separator or end-mark index is looked up in the same list to print its
 * label. Each label is followed by tabs so the values line up, and every line ends in CR LF.
 */
#include "overviewtext.h"

namespace marlog::columnwriter {

QStringList ChannelSeparatorItems()
{
    // The position of each item is the index the Setup 1 page stores in ExportSettings, so
    // reordering a list changes what a stored index prints as here.
    return { QStringLiteral("Use <TAB>"), QStringLiteral("Use <SPACE>"), QStringLiteral("Use < , >"),
             QStringLiteral("Use < ; >"), QStringLiteral("Use < _ >") };
}

QStringList RecordSeparatorItems()
{
    return { QStringLiteral("Use <CR><LF>"), QStringLiteral("Use <LF>") };
}

QStringList EndOfFileItems()
{
    return { QStringLiteral("None"), QStringLiteral("Use < # >"), QStringLiteral("Use < } >") };
}

namespace {

QString item(const QStringList& items, int index)
{
    // An index outside the list, negative or too large, prints as an empty value instead of
    // failing.
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

QString BuildOverviewText(const QString& sourcePath, const QString& targetPath, const ExportSettings& s)
{
    // A typed separator (SepFree) is printed as its own text, not as a list item.
    const QString channel = s.channelSeparator == SepFree ? s.separatorText
                                                          : item(ChannelSeparatorItems(), s.channelSeparator);
    // With 8-column tab stops the tabs bring every value to column 32: "Export from > " is 14
    // characters and three tabs reach 16, 24 and 32, while "Include Record Numbers > " is 25
    // characters and one tab reaches 32.
    return QStringLiteral("Files\r\n-----------------------\r\nExport from > \t\t\t") + sourcePath
        + QStringLiteral("\r\nExport To > \t\t\t") + targetPath
        + QStringLiteral("\r\n\r\nASCII Setup\r\n------------------------\r\nChannel Separation > \t\t") + channel
        + QStringLiteral("\r\nRecord Separation > \t\t") + item(RecordSeparatorItems(), s.recordSeparator)
        + QStringLiteral("\r\nSpecial EOF > \t\t\t") + item(EndOfFileItems(), s.endOfFileMark)
        + QStringLiteral("\r\n\r\nRow Operations\r\n------------------------\r\nInclude Timetags > \t\t")
        + yesNo(s.timeTags) + QStringLiteral("\r\nInclude Record Numbers > \t") + yesNo(s.recordNumbers)
        + QStringLiteral("\r\n\r\nHeading\r\n------------------------\r\nUse Heading > \t\t\t") + yesNo(s.header)
        + QStringLiteral("\r\n\r\nChannel Setup\r\n------------------------\r\nStandard > \t\t\t")
        + yesNo(s.standardOrder) + QStringLiteral("\r\nRecords/Sample > \t\t") + QString::number(s.everyNth);
}

} // namespace marlog::columnwriter
