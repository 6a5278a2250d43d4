/*
 * Holds one registry key: Open, Create and OpenSubKey all go through openHeld, which replaces the
 * held key only on success. Each read or write records a result code, value type and size for the
 * Last accessors. Close releases the key and forgets the held path, and the destructor calls it.
 */
#include "cregistrykey.h"

CRegistryKey::CRegistryKey(Hive root) : m_hive(root) { }

CRegistryKey::~CRegistryKey()
{
    Close();
}

bool CRegistryKey::openHeld(Hive hive, const QString& path, bool create)
{
    // Type and size are reset so they never describe a read from the key held before.
    m_type = 0;
    m_size = 0;
    RegistryKey key;
    // Opening into a local key first means a failed open leaves the held key and its paths
    // untouched.
    const bool ok = create ? key.create(hive, path) : key.open(hive, path, false);
    if (!ok) {
        // A failed create always reports Denied and a failed open NotFound, whatever the store's
        // reason.
        m_result = create ? RegistryKeyDenied : RegistryKeyNotFound;
        return false;
    }
    m_key = std::move(key);
    m_hive = hive;
    m_heldPath = path;
    m_result = RegistryKeySuccess;
    return true;
}

bool CRegistryKey::OpenSubKey(const QString& subKey)
{
    // While only the root is held the sub-key is opened straight under the hive; otherwise it is
    // joined with a backslash, e.g. "A" and "B" give "A\B".
    const QString path = m_heldPath.isEmpty() ? subKey : m_heldPath + QLatin1Char('\\') + subKey;
    return openHeld(m_hive, path, false);
}

bool CRegistryKey::Create(Hive root, const QString& subKey)
{
    return openHeld(root, subKey, true);
}

bool CRegistryKey::Open(Hive root, const QString& subKey)
{
    // Only Open sets Path(); Create and OpenSubKey change just the held path.
    m_path = subKey;
    return openHeld(root, subKey, false);
}

bool CRegistryKey::ValueExists(const QString& name)
{
    m_type = 0;
    m_size = 0;
    if (!m_key.isOpen()) {
        m_result = RegistryKeyInvalid;
        return false;
    }
    // Value names match regardless of case.
    const bool exists = m_key.valueNames().contains(name, Qt::CaseInsensitive);
    m_result = exists ? RegistryKeySuccess : RegistryKeyNotFound;
    return exists;
}

bool CRegistryKey::ReadDWORD(const QString& name, std::uint32_t* out)
{
    m_type = 0;
    m_size = 0;
    if (!m_key.isOpen()) {
        m_result = RegistryKeyInvalid;
        return false;
    }
    const auto value = m_key.dword(name);
    if (!value) {
        m_result = RegistryKeyNotFound;
        return false;
    }
    m_type = RegistryTypeDword;
    m_size = 4;
    m_result = RegistryKeySuccess;
    if (out)
        *out = *value;
    return true;
}

bool CRegistryKey::WriteDWORD(const QString& name, std::uint32_t value)
{
    // Type and size are set before the write, so they read DWORD and 4 even when the write fails.
    m_type = RegistryTypeDword;
    m_size = 4;
    if (!m_key.isOpen()) {
        m_result = RegistryKeyInvalid;
        return false;
    }
    const bool ok = m_key.setDword(name, value);
    m_result = ok ? RegistryKeySuccess : RegistryKeyDenied;
    return ok;
}

void CRegistryKey::Close()
{
    // The hive is kept, so a later OpenSubKey opens directly under it; the last result is left as
    // it was.
    m_key.close();
    m_heldPath.clear();
    m_type = 0;
    m_size = 0;
}
