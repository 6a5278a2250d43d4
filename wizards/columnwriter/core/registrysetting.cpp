/*
 * Keeps one named string value under a registry key that is opened or created once in the
 * constructor; Read copies the value into the caller's string and Write stores new text.
 */
#include "registrysetting.h"

namespace marlog::columnwriter {

CRegistrySetting::CRegistrySetting(const QString& valueName, const QString& keyPath, Hive root)
    : m_valueName(valueName)
{
    m_key.create(root, keyPath);
}

void CRegistrySetting::Read(QString* text) const
{
    if (!m_key.isOpen() || !text)
        return;
    const std::optional<QString> value = m_key.string(m_valueName);
    // Counting the terminating byte, 253 Latin-1 characters pass (254 < 255) and 254 do not.
    if (value && value->toLatin1().size() + 1 < 255)
        *text = *value;
}

void CRegistrySetting::Write(const QString& text)
{
    if (m_key.isOpen())
        m_key.setString(m_valueName, text);
}

} // namespace marlog::columnwriter
