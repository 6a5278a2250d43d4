#pragma once
// A holder of one registry key with DWORD access, over the registry store.
//
// Every operation that returns bool returns true exactly when the store
// call succeeded and keeps a result code as the last result (0 success,
// RegistryKeyNotFound when the key or value is missing, RegistryKeyDenied
// when the store refused). The value type and data size of the last read
// are kept as the registry reported them.
#include "platform/registry.h"

#include <QString>

#include <cstdint>

inline constexpr std::int32_t RegistryKeySuccess = 0;
inline constexpr std::int32_t RegistryKeyNotFound = 2;  // ERROR_FILE_NOT_FOUND
inline constexpr std::int32_t RegistryKeyDenied = 5;    // ERROR_ACCESS_DENIED
inline constexpr std::int32_t RegistryKeyInvalid = 6;   // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t RegistryTypeDword = 4;   // REG_DWORD

class CRegistryKey {
public:
    // Holds the root until a sub-key is opened or created.
    explicit CRegistryKey(Hive root);
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Opens subKey under the held key with full access and holds it.
    bool OpenSubKey(const QString& subKey);
    // Creates or opens subKey under root and holds it.
    bool Create(Hive root, const QString& subKey);
    // Remembers subKey as the path, opens it under root and holds it.
    bool Open(Hive root, const QString& subKey);
    bool ValueExists(const QString& name);
    // Reads an integer value; *out is written only on success.
    bool ReadDWORD(const QString& name, std::uint32_t* out);
    bool WriteDWORD(const QString& name, std::uint32_t value);
    void Close();

    std::uint32_t LastType() const { return m_type; }
    std::uint32_t LastSize() const { return m_size; }
    std::int32_t LastResult() const { return m_result; }
    QString Path() const { return m_path; }
    // The path of the held key below its hive; empty while the root is held.
    QString HeldPath() const { return m_heldPath; }
    bool IsSubKeyHeld() const { return m_key.isOpen(); }

private:
    bool openHeld(Hive hive, const QString& path, bool create);

    std::uint32_t m_type = 0;
    std::uint32_t m_size = 0;
    std::int32_t m_result = 0;
    QString m_path;
    Hive m_hive;
    QString m_heldPath;
    RegistryKey m_key;
};
