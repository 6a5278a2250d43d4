#pragma once
// The current user's hive file of a fuzz program: the registry store is
// pointed at a folder of the program's own before its first use.
#include "platform/registry.h"

#include <QDir>
#include <QTemporaryDir>

inline const QString& FuzzHiveFile()
{
    static QTemporaryDir* home = [] {
        auto* dir = new QTemporaryDir;
        qputenv("XDG_CONFIG_HOME", dir->path().toLocal8Bit());
        return dir;
    }();
    static const QString path = [] {
        QDir().mkpath(RegistryFolder());
        return QDir(RegistryFolder()).filePath(HiveName(Hive::CurrentUser) + QStringLiteral(".ini"));
    }();
    (void)home;
    return path;
}
