/*
 * Maps help context numbers to pages of the installed guide and turns a topic into a local file
 * URL. Lookup is a linear scan of a fixed table. Any context not in the table, including 0, falls
 * back to the contents entry.
 */
#include "help/helptopics.h"

#include "mainframe/datafolder.h"

#include <QDir>

namespace {
// Context 0 marks the contents entry. HelpTopicFor also returns it for any unknown context.
const HelpTopic kContents { 0, "index.html", "" };
const HelpTopic kTopics[] = {
    { HelpMainWindow, "index.html", "" },
    { HelpStartMenu, "start.html", "" },
    { HelpWizardHost, "exchange.html", "" },
    { HelpControlCenter, "controlcenter.html", "" },
    { HelpGettingSupport, "support.html", "" },
    { HelpSessionSheet, "session.html", "" },
    { HelpProgram, "index.html", "program" },
    { HelpRawDataList, "rawlist.html", "" },
};
} // namespace

const HelpTopic& HelpTopicFor(int context)
{
    for (const HelpTopic& topic : kTopics)
        if (topic.context == context)
            return topic;
    return kContents;
}

const HelpTopic& HelpContentsTopic()
{
    return kContents;
}

QString HelpFolder()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("help"));
}

QUrl HelpTopicUrl(const HelpTopic& topic, const QString& folder)
{
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(QString::fromLatin1(topic.page)));
    // An empty anchor gives no fragment. For example, HelpProgram gives
    // ".../help/index.html#program", while HelpStartMenu gives ".../help/start.html".
    if (*topic.anchor)
        url.setFragment(QString::fromLatin1(topic.anchor));
    return url;
}
