#pragma once
// The registry store.
//
// Keys and values under the hive names the suite uses, kept in one INI file
// per hive under $XDG_CONFIG_HOME/Tolvane Instruments/. Key paths use
// backslashes as on the original platform
// ("Software\\Tolvane Instruments\\Marlog\\Settings"); key and value
// names are matched without regard to case and keep the case they were
// created with. Names may not contain "/"; key names may not contain "\\".
// Every operation reads or writes the hive file at once, so several key
// objects and processes (regsvr) see each other's changes.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform_export.h"

enum class Hive { ClassesRoot, CurrentUser, LocalMachine, Users };

class MARLOG_PLATFORM_EXPORT RegistryKey {
public:
    RegistryKey();
    ~RegistryKey();
    RegistryKey(RegistryKey&&) noexcept;
    RegistryKey& operator=(RegistryKey&&) noexcept;

    // Opens an existing key; false when it does not exist. A key opened
    // read-only refuses every write.
    bool open(Hive hive, const QString& path, bool readOnly = true);
    // Opens the key, creating it (and its parents) when missing.
    bool create(Hive hive, const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;

    // DWORD values: only values stored as integers are read.
    std::optional<std::uint32_t> dword(const QString& name) const;
    bool setDword(const QString& name, std::uint32_t value);
    // String values; the empty name is the key's default value.
    std::optional<QString> string(const QString& name) const;
    bool setString(const QString& name, const QString& value);

    bool deleteValue(const QString& name);
    // Deletes a sub key with everything below it.
    bool deleteSubKey(const QString& name);

    QStringList valueNames() const;
    QStringList subKeyNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// String values of several keys of one hive, written together. A write
// through RegistryKey locks, rewrites and flushes the hive file to disk for
// its one change; on a disk busy with other work each such flush may wait a
// second or more. A batch does that once for everything it holds, so that
// writing many entries at once (the modules of an installation registered
// at start) costs one save of the file. Keys are created with their
// parents where missing, and names match as RegistryKey matches them.
class MARLOG_PLATFORM_EXPORT RegistryBatch {
public:
    explicit RegistryBatch(Hive hive);
    ~RegistryBatch();

    // The value `name` (the key's default value when empty) of the key at
    // `path` is to be `value`.
    void setString(const QString& path, const QString& name, const QString& value);
    bool isEmpty() const;
    // Writes every value set, in one save of the hive file, and empties the
    // batch. False, with nothing written, when a path or a name is not one
    // RegistryKey takes or the file cannot be written.
    bool commit();

private:
    struct Value {
        QString path;
        QString name;
        QString value;
    };
    Hive m_hive;
    QList<Value> m_values;
};

// "HKEY_CURRENT_USER" etc.
MARLOG_PLATFORM_EXPORT QString HiveName(Hive hive);
// The folder that holds the hive files.
MARLOG_PLATFORM_EXPORT QString RegistryFolder();
