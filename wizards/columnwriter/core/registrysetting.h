#pragma once
// One string value in the registry store. The key is opened (or created)
// when the setting is made; when that fails, reads and writes do nothing.
#include "platform/registry.h"

#include <QString>

namespace marlog::columnwriter {

inline constexpr const char* kSettingsKey = "Software\\Tolvane Instruments\\Marlog\\Settings";
inline constexpr const char* kExportDateFormatValue = "ExportDateFormat";

class CRegistrySetting {
public:
    CRegistrySetting(const QString& valueName, const QString& keyPath, Hive root);

    bool IsOpen() const { return m_key.isOpen(); }
    // Assigns the stored text only when it can be read and is shorter than
    // 254 characters (255 bytes with its end); otherwise *text stays.
    void Read(QString* text) const;
    void Write(const QString& text);

private:
    RegistryKey m_key;
    QString m_valueName;
};

} // namespace marlog::columnwriter
