#include "mail/desktopmail.h"

#include <QProcess>
#include <QStandardPaths>

DesktopMailHooks& desktopMailHooks()
{
    static DesktopMailHooks hooks;
    return hooks;
}

DesktopMailResult StartDesktopMail(const DesktopMail& mail)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return DesktopMailResult::NoMailProgram;
    QStringList args { QStringLiteral("--utf8") };
    if (!mail.subject.isEmpty())
        args << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        args << QStringLiteral("--body") << mail.body;
    for (const QString& file : mail.attachments)
        args << QStringLiteral("--attach") << file;
    args << mail.to;
    const bool started = desktopMailHooks().startMail ? desktopMailHooks().startMail(program, args)
                                                      : QProcess::startDetached(program, args);
    return started ? DesktopMailResult::Started : DesktopMailResult::StartFailed;
}
