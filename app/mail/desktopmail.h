#pragma once
// Mail through the desktop's mail program: xdg-email opens the user's mail
// client with a prepared message, which the user edits and sends there.
#include <QString>
#include <QStringList>

#include <functional>

struct DesktopMail {
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments; // file paths
};

enum class DesktopMailResult { Started, NoMailProgram, StartFailed };

// Hands the message to xdg-email.
DesktopMailResult StartDesktopMail(const DesktopMail& mail);

struct DesktopMailHooks {
    // Starts the mail program; tests replace it.
    std::function<bool(const QString& program, const QStringList& arguments)> startMail;
};
DesktopMailHooks& desktopMailHooks();
