// The registry store over one QSettings INI file per hive.
//
// A registry key is a QSettings group; its values are the group's entries.
// Names are matched without regard to case by walking the stored names, so
// a key or value keeps the case it was created with. Three stored entry
// names are reserved, so that every registry name maps to exactly one
// stored name:
//   "@"        the key's default value (the empty value name),
//   "@key"     marks that the key exists (the registry keeps empty keys,
//              QSettings drops empty groups),
//   "@<name>"  a value whose own name starts with "@" is stored with one
//              more "@" in front.
// DWORD values are stored as decimal text and strings as they are, so the
// files stay readable; a DWORD read accepts only text that is a whole
// 32-bit integer.
#include "registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <limits>
#include <utility>

namespace {

const QString kDefaultValueEntry = QStringLiteral("@");
const QString kKeyMarkerEntry = QStringLiteral("@key");

QString hiveFilePath(Hive hive)
{
    return QDir(RegistryFolder()).filePath(HiveName(hive) + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> openHive(Hive hive)
{
    auto settings = std::make_unique<QSettings>(hiveFilePath(hive), QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
}

// Registry names may not hold the characters QSettings reads as group
// separators; key names may not be empty.
bool validKeyName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool validValueName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString entryForValueName(const QString& name)
{
    if (name.isEmpty())
        return kDefaultValueEntry;
    if (name.startsWith(QLatin1Char('@')))
        return QLatin1Char('@') + name;
    return name;
}

// The value name an entry stands for; false for the key marker.
bool valueNameForEntry(const QString& entry, QString* name)
{
    if (entry == kDefaultValueEntry) {
        name->clear();
        return true;
    }
    if (entry.startsWith(QStringLiteral("@@"))) {
        *name = entry.mid(1);
        return true;
    }
    if (entry.startsWith(QLatin1Char('@')))
        return false;
    *name = entry;
    return true;
}

QString findCaseInsensitive(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// Splits "A\\B\\C" into its names; false when a name is empty or invalid.
// Leading and trailing backslashes are ignored, as the platform does.
bool splitPath(const QString& path, QStringList* parts)
{
    parts->clear();
    QString trimmed = path;
    while (trimmed.startsWith(QLatin1Char('\\')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return true;
    for (const QString& p : trimmed.split(QLatin1Char('\\'))) {
        if (!validKeyName(p))
            return false;
        parts->append(p);
    }
    return true;
}

// Walks the stored groups from the hive root; gives the stored names of
// an existing key.
bool resolve(QSettings& s, const QStringList& parts, QStringList* stored)
{
    stored->clear();
    for (const QString& part : parts) {
        const QString found = findCaseInsensitive(s.childGroups(), part);
        if (found.isEmpty()) {
            for (int i = 0; i < stored->size(); ++i)
                s.endGroup();
            return false;
        }
        stored->append(found);
        s.beginGroup(found);
    }
    for (int i = 0; i < stored->size(); ++i)
        s.endGroup();
    return true;
}

QString groupOf(const QStringList& stored)
{
    return stored.join(QLatin1Char('/'));
}

// The stored names of the key at `parts`, its missing parents and itself
// created (marked, so that they exist while empty); nothing is saved.
QStringList createGroups(QSettings& s, const QStringList& parts)
{
    QStringList stored;
    for (const QString& part : parts) {
        s.beginGroup(groupOf(stored));
        QString found = findCaseInsensitive(s.childGroups(), part);
        s.endGroup();
        const bool isNew = found.isEmpty();
        if (isNew)
            found = part;
        stored.append(found);
        if (isNew)
            s.setValue(groupOf(stored) + QLatin1Char('/') + kKeyMarkerEntry, QString());
    }
    return stored;
}

// Sets a value of the key at `group` (stored names), matching an existing
// entry of the value's name in any case; nothing is saved.
void setEntry(QSettings& s, const QString& group, const QString& valueName, const QString& value)
{
    s.beginGroup(group);
    QString entry = findCaseInsensitive(s.childKeys(), entryForValueName(valueName));
    if (entry.isEmpty())
        entry = entryForValueName(valueName);
    s.setValue(entry, value);
    s.endGroup();
}

// A DWORD is decimal text of an unsigned 32-bit number, or of a negative
// 32-bit number (kept as its two's complement).
std::optional<std::uint32_t> parseDword(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    if (v < qlonglong(std::numeric_limits<std::int32_t>::min()) || v > qlonglong(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    return std::uint32_t(v & 0xFFFFFFFFll);
}

} // namespace

struct RegistryKey::Impl {
    Hive hive = Hive::CurrentUser;
    QStringList stored; // names of the key as stored
    bool readOnly = true;

    // The current stored names of the key, re-resolved because another key
    // object or process may have deleted or re-created it.
    bool locate(QSettings& s, QStringList* names) const { return resolve(s, stored, names); }

    bool write(const std::function<void(QSettings&, const QString& group)>& change) const
    {
        if (readOnly)
            return false;
        auto s = openHive(hive);
        QStringList names;
        if (!locate(*s, &names))
            return false;
        change(*s, groupOf(names));
        s->sync();
        return s->status() == QSettings::NoError;
    }

    // The hive positioned at the key's group; null when the key is gone.
    std::unique_ptr<QSettings> openAtKey() const
    {
        auto s = openHive(hive);
        QStringList names;
        if (!locate(*s, &names))
            return nullptr;
        s->beginGroup(groupOf(names));
        return s;
    }

    std::optional<QString> readEntry(const QString& valueName) const
    {
        if (!validValueName(valueName))
            return std::nullopt;
        auto s = openAtKey();
        if (!s)
            return std::nullopt;
        const QString entry = findCaseInsensitive(s->childKeys(), entryForValueName(valueName));
        if (entry.isEmpty())
            return std::nullopt;
        const QVariant v = s->value(entry);
        // A hand-edited file may hold an unquoted list ("a, b").
        if (v.metaType().id() == QMetaType::QStringList)
            return v.toStringList().join(QStringLiteral(", "));
        return v.toString();
    }
};

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;

bool RegistryKey::open(Hive hive, const QString& path, bool readOnly)
{
    close();
    QStringList parts;
    if (!splitPath(path, &parts))
        return false;
    auto s = openHive(hive);
    QStringList stored;
    if (!resolve(*s, parts, &stored))
        return false;
    d = std::make_unique<Impl>(Impl { hive, stored, readOnly });
    return true;
}

bool RegistryKey::create(Hive hive, const QString& path)
{
    close();
    QStringList parts;
    if (!splitPath(path, &parts))
        return false;
    auto s = openHive(hive);
    const QStringList stored = createGroups(*s, parts);
    s->sync();
    if (s->status() != QSettings::NoError)
        return false;
    d = std::make_unique<Impl>(Impl { hive, stored, false });
    return true;
}

void RegistryKey::close()
{
    d.reset();
}

bool RegistryKey::isOpen() const
{
    return d != nullptr;
}

QString RegistryKey::path() const
{
    return d ? d->stored.join(QLatin1Char('\\')) : QString();
}

std::optional<std::uint32_t> RegistryKey::dword(const QString& name) const
{
    if (!d)
        return std::nullopt;
    const auto text = d->readEntry(name);
    if (!text)
        return std::nullopt;
    return parseDword(*text);
}

bool RegistryKey::setDword(const QString& name, std::uint32_t value)
{
    return setString(name, QString::number(value));
}

std::optional<QString> RegistryKey::string(const QString& name) const
{
    if (!d)
        return std::nullopt;
    return d->readEntry(name);
}

bool RegistryKey::setString(const QString& name, const QString& value)
{
    if (!d || !validValueName(name))
        return false;
    return d->write([&](QSettings& s, const QString& group) { setEntry(s, group, name, value); });
}

bool RegistryKey::deleteValue(const QString& name)
{
    if (!d || d->readOnly || !validValueName(name))
        return false;
    bool found = false;
    const bool written = d->write([&](QSettings& s, const QString& group) {
        s.beginGroup(group);
        const QString entry = findCaseInsensitive(s.childKeys(), entryForValueName(name));
        if (!entry.isEmpty()) {
            found = true;
            s.remove(entry);
            // Keep the key itself when its last value goes.
            s.setValue(kKeyMarkerEntry, QString());
        }
        s.endGroup();
    });
    return written && found;
}

bool RegistryKey::deleteSubKey(const QString& name)
{
    if (!d || d->readOnly)
        return false;
    QStringList parts;
    if (!splitPath(name, &parts) || parts.isEmpty())
        return false;
    bool found = false;
    const bool written = d->write([&](QSettings& s, const QString& group) {
        const QStringList names = group.isEmpty() ? QStringList() : group.split(QLatin1Char('/'));
        QStringList sub;
        if (!resolve(s, names + parts, &sub))
            return;
        found = true;
        s.remove(groupOf(sub));
        // The parent keeps existing even when this was its only content.
        const QString parent = groupOf(sub.mid(0, sub.size() - 1));
        if (!parent.isEmpty())
            s.setValue(parent + QLatin1Char('/') + kKeyMarkerEntry, QString());
    });
    return written && found;
}

QStringList RegistryKey::valueNames() const
{
    QStringList result;
    if (!d)
        return result;
    auto s = d->openAtKey();
    if (!s)
        return result;
    for (const QString& entry : s->childKeys()) {
        QString name;
        if (valueNameForEntry(entry, &name))
            result.append(name);
    }
    return result;
}

QStringList RegistryKey::subKeyNames() const
{
    if (!d)
        return {};
    auto s = d->openAtKey();
    if (!s)
        return {};
    // A hand-edited file may hold groups no key can be named by (an empty
    // name from a doubled separator): they are not listed, since they
    // could not be opened.
    QStringList names = s->childGroups();
    names.removeIf([](const QString& name) { return !validKeyName(name); });
    return names;
}

RegistryBatch::RegistryBatch(Hive hive) : m_hive(hive) {}

RegistryBatch::~RegistryBatch() = default;

void RegistryBatch::setString(const QString& path, const QString& name, const QString& value)
{
    m_values.append(Value { path, name, value });
}

bool RegistryBatch::isEmpty() const
{
    return m_values.isEmpty();
}

bool RegistryBatch::commit()
{
    const QList<Value> values = std::exchange(m_values, {});
    if (values.isEmpty())
        return true;
    QList<QStringList> paths;
    for (const Value& v : values) {
        QStringList parts;
        if (!splitPath(v.path, &parts) || !validValueName(v.name))
            return false;
        paths.append(parts);
    }
    auto s = openHive(m_hive);
    for (qsizetype i = 0; i < values.size(); ++i)
        setEntry(*s, groupOf(createGroups(*s, paths[i])), values[i].name, values[i].value);
    s->sync();
    return s->status() == QSettings::NoError;
}

QString HiveName(Hive hive)
{
    switch (hive) {
    case Hive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Hive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

QString RegistryFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Tolvane Instruments"));
}
