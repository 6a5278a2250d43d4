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

// Hands the message to xdg-email and watches how it ends. The mail has
// failed when xdg-email is not there, cannot be started, or ends with a
// failure status (what it does where no mail program is set up, the usual
// state of a laptop at sea); `failed` then runs on the user-interface
// thread, at once or once xdg-email has ended. A mail client xdg-email
// leaves running stays open after the program ends.
void SendDesktopMail(const DesktopMail& mail, std::function<void()> failed);

// How many mails handed to xdg-email are still waited for.
int DesktopMailsRunning();
