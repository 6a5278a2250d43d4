#pragma once
// A stand-in xdg-email, alone on the PATH while it lives: a real program
// that writes its arguments to a file and ends with the status it was
// given (3 is what xdg-email ends with where no mail program is set up).
// Without `present`, the PATH holds no xdg-email at all.
#include "mail/desktopmail.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

struct FakeMailProgram {
    QTemporaryDir folder;
    QByteArray oldPath = qgetenv("PATH");

    explicit FakeMailProgram(bool present, int status = 0)
    {
        qputenv("PATH", folder.path().toLocal8Bit());
        if (!present)
            return;
        QFile fake(Program());
        fake.open(QIODevice::WriteOnly);
        fake.write(QByteArray("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"${0%/*}/arguments\"\nexit ")
            + QByteArray::number(status) + "\n");
        fake.close();
        fake.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    }
    ~FakeMailProgram() { qputenv("PATH", oldPath); }

    QString Program() const { return folder.filePath(QStringLiteral("xdg-email")); }

    // Waits until the program has run and its end has been seen; then
    // its command line, the program first (empty when it never ran).
    QStringList Started() const
    {
        if (!QTest::qWaitFor([] { return DesktopMailsRunning() == 0; }, 10000))
            return {};
        QFile file(folder.filePath(QStringLiteral("arguments")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        args.removeLast(); // after the last terminator
        return args;
    }
    QString Attachment() const
    {
        const QStringList started = Started();
        const int at = started.indexOf(QStringLiteral("--attach"));
        return at >= 0 && at + 1 < started.size() ? started[at + 1] : QString();
    }
    void Forget() { QFile::remove(folder.filePath(QStringLiteral("arguments"))); }
};
