/*
 * Starts one unparented xdg-email process for each mail and calls the caller's failure callback at
 * most once. The call comes from whichever handler reports the failure: a missing program, a
 * failed start, or a failure exit. A module-wide counter follows the processes from creation until
 * they are destroyed.
 */
#include "mail/desktopmail.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {
// Raised when a process is made and lowered by its destroyed signal, so it counts processes until
// their deleteLater has run.
int g_running = 0;
} // namespace

int DesktopMailsRunning()
{
    return g_running;
}

void SendDesktopMail(const DesktopMail& mail, std::function<void()> failed)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        // This failure is reported synchronously, before returning; the other failures are
        // reported later.
        failed();
        return;
    }
    QStringList args { QStringLiteral("--utf8") };
    if (!mail.subject.isEmpty())
        args << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        args << QStringLiteral("--body") << mail.body;
    for (const QString& file : mail.attachments)
        args << QStringLiteral("--attach") << file;
    // Recipients go last as plain arguments; an empty list adds none.
    args << mail.to;

    // Not parented: a process still running when the program ends is left
    // alone rather than killed with its owner.
    auto* process = new QProcess;
    ++g_running;
    QObject::connect(process, &QObject::destroyed, [] { --g_running; });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // The callback is shared so both handlers see the same one. Whichever handler uses it first
    // takes it with std::exchange and leaves it empty, so the callback runs at most once.
    auto report = std::make_shared<std::function<void()>>(std::move(failed));
    QObject::connect(process, &QProcess::finished, process,
        [process, report](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((status != QProcess::NormalExit || exitCode != 0) && *report)
                std::exchange(*report, nullptr)();
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        // Other errors, such as a crash, are left to finished, which sees a crash as a non-normal
        // exit.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        // Told after the caller has returned, as for a failure status.
        if (*report)
            QTimer::singleShot(0, [f = std::exchange(*report, nullptr)] { f(); });
    });
    process->start(program, args);
}
