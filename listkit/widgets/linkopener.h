#pragma once
// Handing web and mail addresses to the desktop. Only http, https and mailto
// addresses are opened; anything else (files, programs, other schemes) is
// refused.
#include <QString>
#include <QUrl>

#include <functional>

// True for a well-formed http, https or mailto address.
bool IsOpenableLink(const QUrl& url);
QUrl LinkFromText(const QString& text);

// Opens the address with the desktop's handler when it is openable; false
// otherwise or when the desktop refused.
bool OpenLink(const QUrl& url);

// Tests replace the desktop's handler; an empty function restores it.
void SetLinkHandlerForTesting(std::function<bool(const QUrl&)> handler);
