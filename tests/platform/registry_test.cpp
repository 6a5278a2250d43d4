/*
 * Exercises the registry store, which keeps each hive as an INI file in a folder under
 * XDG_CONFIG_HOME and addresses keys by backslash paths. Key and value names match without regard
 * to case but keep the case they were created with. RegistryKey::open opens read-only unless its
 * third argument is false. RegistryBatch gathers writes for one hive, and commit applies them all
 * with a single save, or writes none of them when any name is invalid. FileReplacements counts how
 * often each .ini file in the folder is replaced, and Take returns those counts and starts the
 * count again.
 */
#include "platform/registry.h"
#include "tests/support/filereplacements.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test gets its own configuration folder, so hive files start empty.
class RegistryTest : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at the test's own temporary folder and saves the previous value,
    // which TearDown restores.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

const QString kSettings = QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings");

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirCreatedCase)
{
    RegistryKey key;
    // create makes the missing parent keys along the path.
    ASSERT_TRUE(key.create(Hive::CurrentUser, kSettings));
    ASSERT_TRUE(key.setDword(QStringLiteral("USDateFormat"), 1));

    RegistryKey other;
    // The open uses different case throughout and is writable, because the third argument is
    // false.
    ASSERT_TRUE(other.open(Hive::CurrentUser, QStringLiteral("SOFTWARE\\tolvane instruments\\MARLOG\\settings"), false));
    // path() reports the case from creation, not the case used to open.
    EXPECT_EQ(other.path(), kSettings);
    EXPECT_EQ(other.dword(QStringLiteral("usdateformat")), 1u);
    // Writing through another case replaces the value instead of adding one.
    ASSERT_TRUE(other.setDword(QStringLiteral("USDATEFORMAT"), 0));
    EXPECT_EQ(other.valueNames(), QStringList { QStringLiteral("USDateFormat") });
    EXPECT_EQ(key.dword(QStringLiteral("USDateFormat")), 0u);

    // Creating an existing key through another case reuses it.
    RegistryKey parent;
    // Reusing the key also keeps the stored case in path() and in its sub-key list.
    ASSERT_TRUE(parent.create(Hive::CurrentUser, QStringLiteral("software\\TOLVANE INSTRUMENTS")));
    EXPECT_EQ(parent.path(), QStringLiteral("Software\\Tolvane Instruments"));
    EXPECT_EQ(parent.subKeyNames(), QStringList { QStringLiteral("Marlog") });
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesEveryWrite)
{
    {
        // The block writes through a writable handle and then lets it go, so the only handle left
        // is the read-only one.
        RegistryKey w;
        ASSERT_TRUE(w.create(Hive::Users, QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools\\Sub")));
        ASSERT_TRUE(w.open(Hive::Users, QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools"), false));
        ASSERT_TRUE(w.setString(QStringLiteral("UnitsPlot.UnitsPlotCtrl.1"), QString()));
    }
    RegistryKey r;
    // The default two-argument open is read-only.
    ASSERT_TRUE(r.open(Hive::Users, QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools")));
    // Every kind of write fails, and the lists below show that nothing changed.
    EXPECT_FALSE(r.setString(QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_FALSE(r.setDword(QStringLiteral("Other"), 3));
    EXPECT_FALSE(r.deleteValue(QStringLiteral("UnitsPlot.UnitsPlotCtrl.1")));
    EXPECT_FALSE(r.deleteSubKey(QStringLiteral("Sub")));
    EXPECT_EQ(r.valueNames(), QStringList { QStringLiteral("UnitsPlot.UnitsPlotCtrl.1") });
    EXPECT_EQ(r.subKeyNames(), QStringList { QStringLiteral("Sub") });
}

// Values are stored as text. dword accepts only plain decimal from -2147483648 to 4294967295, and
// a negative number maps to its 32-bit two's complement, so "-1" gives 0xFFFFFFFF. Hex, fractions,
// trailing letters and empty text give nullopt.
TEST_F(RegistryTest, DwordReadAcceptsOnlyWhole32BitIntegers)
{
    struct Case {
        const char* stored;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        { "12", 12u },
        { "0", 0u },
        { "4294967295", 4294967295u },
        { "-1", 0xFFFFFFFFu },
        { "-2147483648", 0x80000000u },
        { "-2147483649", std::nullopt },
        { "4294967296", std::nullopt },
        { "1.5", std::nullopt },
        { "7abc", std::nullopt },
        { "abc", std::nullopt },
        { "0x10", std::nullopt },
        { "", std::nullopt },
    };
    RegistryKey key;
    ASSERT_TRUE(key.create(Hive::CurrentUser, QStringLiteral("Software\\Test")));
    for (const Case& c : cases) {
        ASSERT_TRUE(key.setString(QStringLiteral("Value"), QString::fromLatin1(c.stored)));
        EXPECT_EQ(key.dword(QStringLiteral("Value")), c.expected) << c.stored;
        // string returns the stored text unchanged, whether or not it parses as a number.
        EXPECT_EQ(key.string(QStringLiteral("Value")), QString::fromLatin1(c.stored));
    }
    EXPECT_EQ(key.dword(QStringLiteral("Missing")), std::nullopt);
    // A value above the signed 32-bit range survives a round trip.
    ASSERT_TRUE(key.setDword(QStringLiteral("Big"), 4000000000u));
    EXPECT_EQ(key.dword(QStringLiteral("Big")), 4000000000u);
}

TEST_F(RegistryTest, KeysExistWithoutValuesAndDeleteWithTheirSubtree)
{
    RegistryKey key;
    // Creating the deepest key also creates CLSID and {1}.
    ASSERT_TRUE(key.create(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}\\InprocServer32")));
    RegistryKey probe;
    EXPECT_TRUE(probe.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}\\InprocServer32")));
    // A key exists even when it holds no values.
    EXPECT_TRUE(probe.valueNames().isEmpty());
    EXPECT_FALSE(probe.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{2}")));

    // The last value going leaves the key in place.
    ASSERT_TRUE(key.setString(QString(), QStringLiteral("libx.so")));
    ASSERT_TRUE(key.deleteValue(QString()));
    // A second delete of the same value fails because it is already gone.
    EXPECT_FALSE(key.deleteValue(QString()));
    EXPECT_TRUE(probe.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}\\InprocServer32")));

    RegistryKey clsid;
    ASSERT_TRUE(clsid.open(Hive::ClassesRoot, QStringLiteral("CLSID"), false));
    // deleteSubKey removes {1} together with InprocServer32 beneath it, and a repeated delete
    // fails.
    ASSERT_TRUE(clsid.deleteSubKey(QStringLiteral("{1}")));
    EXPECT_FALSE(clsid.deleteSubKey(QStringLiteral("{1}")));
    EXPECT_FALSE(probe.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}")));
    EXPECT_TRUE(probe.open(Hive::ClassesRoot, QStringLiteral("CLSID")));
    // A key deleted under an open key object refuses writes.
    EXPECT_FALSE(key.setString(QStringLiteral("x"), QStringLiteral("y")));
    // Reads through the handle to the deleted key find nothing.
    EXPECT_EQ(key.string(QStringLiteral("x")), std::nullopt);
}

TEST_F(RegistryTest, DefaultValueAndReservedLookingNamesStayApart)
{
    RegistryKey key;
    ASSERT_TRUE(key.create(Hive::LocalMachine, QStringLiteral("Software\\Names")));
    // The empty name is the key's default value, kept apart from a value literally named "@".
    ASSERT_TRUE(key.setString(QString(), QStringLiteral("default")));
    ASSERT_TRUE(key.setString(QStringLiteral("@"), QStringLiteral("at")));
    ASSERT_TRUE(key.setString(QStringLiteral("@key"), QStringLiteral("atkey")));
    ASSERT_TRUE(key.setString(QStringLiteral("with space;=,"), QStringLiteral("a, b = c")));
    EXPECT_EQ(key.string(QString()), QStringLiteral("default"));
    EXPECT_EQ(key.string(QStringLiteral("@")), QStringLiteral("at"));
    // Lookup ignores case for these names too.
    EXPECT_EQ(key.string(QStringLiteral("@KEY")), QStringLiteral("atkey"));
    EXPECT_EQ(key.string(QStringLiteral("with space;=,")), QStringLiteral("a, b = c"));
    QStringList names = key.valueNames();
    names.sort();
    // Once sorted, the empty default name comes first.
    EXPECT_EQ(names, (QStringList { QString(), QStringLiteral("@"), QStringLiteral("@key"), QStringLiteral("with space;=,") }));
    // A slash is refused in a value name, a slash in a key name is refused, and an empty path
    // component from a doubled backslash is refused.
    EXPECT_FALSE(key.setString(QStringLiteral("a/b"), QStringLiteral("x")));
    EXPECT_FALSE(key.create(Hive::LocalMachine, QStringLiteral("Software\\a/b")));
    EXPECT_FALSE(key.create(Hive::LocalMachine, QStringLiteral("Software\\\\Empty")));
}

TEST_F(RegistryTest, HivesAreSeparateFilesInTheConfigFolder)
{
    RegistryKey cu, lm;
    // The same path in two hives gives two independent keys.
    ASSERT_TRUE(cu.create(Hive::CurrentUser, QStringLiteral("Software\\Same")));
    ASSERT_TRUE(lm.create(Hive::LocalMachine, QStringLiteral("Software\\Same")));
    ASSERT_TRUE(cu.setDword(QStringLiteral("V"), 1));
    ASSERT_TRUE(lm.setDword(QStringLiteral("V"), 2));
    EXPECT_EQ(cu.dword(QStringLiteral("V")), 1u);
    EXPECT_EQ(lm.dword(QStringLiteral("V")), 2u);

    // The folder is a fixed subfolder of XDG_CONFIG_HOME, and each hive file is named after its
    // hive.
    EXPECT_EQ(RegistryFolder(), m_dir.path() + QStringLiteral("/Tolvane Instruments"));
    const QString file = RegistryFolder() + QStringLiteral("/HKEY_CURRENT_USER.ini");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(QFile::exists(RegistryFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.ini")));
    // Another reader of the file sees the value.
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Software/Same/V")).toString(), QStringLiteral("1"));
}

// A hand-edited hive with a doubled separator: every listed sub key opens,
// and the keys that can be named still read.
TEST_F(RegistryTest, HandEditedHiveListsOnlyKeysThatOpen)
{
    ASSERT_TRUE(QDir().mkpath(RegistryFolder()));
    QFile file(RegistryFolder() + QStringLiteral("/HKEY_CURRENT_USER.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The raw INI text mixes ordinary keys under A with keys whose paths have an empty component,
    // from a leading backslash or a doubled one.
    file.write("[Software]\nA\\@key=true\nA\\n1=7\n\\An4=0x10\nB\\\\C\\v=1\n");
    file.close();
    RegistryKey software;
    ASSERT_TRUE(software.open(Hive::CurrentUser, QStringLiteral("Software")));
    // Every listed name must open, so names that cannot be opened are left out of the list.
    for (const QString& name : software.subKeyNames()) {
        RegistryKey sub;
        EXPECT_TRUE(sub.open(Hive::CurrentUser, QStringLiteral("Software\\") + name)) << name.toStdString();
    }
    EXPECT_TRUE(software.subKeyNames().contains(QStringLiteral("A")));
    RegistryKey a;
    ASSERT_TRUE(a.open(Hive::CurrentUser, QStringLiteral("Software\\A")));
    // A's values still read despite the malformed neighbours.
    EXPECT_EQ(a.dword(QStringLiteral("n1")), 7u);
}

// A batch writes its values as RegistryKey writes them one by one, with a
// single save of the hive file for all of them: each save is flushed to
// disk, and a save for every value made the first start of the program
// wait minutes on a busy disk.
TEST_F(RegistryTest, BatchWritesLikeKeysWithOneSaveOfTheFile)
{
    RegistryKey existing;
    // The key is written before watching starts, so its save is not counted.
    ASSERT_TRUE(existing.create(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}")));
    ASSERT_TRUE(existing.setString(QStringLiteral("Name"), QStringLiteral("old")));
    FileReplacements saves(RegistryFolder(), QStringLiteral(".ini"));
    ASSERT_TRUE(saves.isWatching());

    RegistryBatch batch(Hive::ClassesRoot);
    EXPECT_TRUE(batch.isEmpty());
    // Names of another case: the key and value there are written.
    batch.setString(QStringLiteral("clsid\\{1}"), QStringLiteral("NAME"), QStringLiteral("new"));
    // A key with parents that are not there yet, and its default value.
    batch.setString(QStringLiteral("CLSID\\{2}\\InprocServer32"), QString(), QStringLiteral("libtwo.so"));
    batch.setString(QStringLiteral("Two.Class.1\\CLSID"), QString(), QStringLiteral("{2}"));
    // A value set twice holds the last.
    batch.setString(QStringLiteral("Two.Class.1"), QStringLiteral("v"), QStringLiteral("first"));
    batch.setString(QStringLiteral("TWO.CLASS.1"), QStringLiteral("V"), QStringLiteral("last"));
    // A hundred more keys still make only one save.
    for (int i = 0; i < 100; ++i)
        batch.setString(QStringLiteral("Many\\K%1").arg(i), QStringLiteral("n"), QString::number(i));
    EXPECT_FALSE(batch.isEmpty());
    // commit empties the batch.
    ASSERT_TRUE(batch.commit());
    EXPECT_TRUE(batch.isEmpty());
    EXPECT_EQ(saves.Take(), (QMap<QString, int> { { QStringLiteral("HKEY_CLASSES_ROOT.ini"), 1 } }));

    RegistryKey key;
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{1}")));
    // The value keeps its existing name "Name", not the "NAME" the batch used.
    EXPECT_EQ(key.valueNames(), QStringList { QStringLiteral("Name") });
    EXPECT_EQ(key.string(QStringLiteral("Name")), QStringLiteral("new"));
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID")));
    EXPECT_EQ(key.subKeyNames(), (QStringList { QStringLiteral("{1}"), QStringLiteral("{2}") }));
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{2}")));
    // The intermediate key {2} is created without values.
    EXPECT_TRUE(key.valueNames().isEmpty());
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID\\{2}\\InprocServer32")));
    EXPECT_EQ(key.string(QString()), QStringLiteral("libtwo.so"));
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("Two.Class.1")));
    // The value keeps the case of its first spelling and holds the last text written.
    EXPECT_EQ(key.valueNames(), QStringList { QStringLiteral("v") });
    EXPECT_EQ(key.string(QStringLiteral("v")), QStringLiteral("last"));
    EXPECT_EQ(key.subKeyNames(), QStringList { QStringLiteral("CLSID") });
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("Many\\K99")));
    EXPECT_EQ(key.string(QStringLiteral("n")), QStringLiteral("99"));
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("Many")));
    EXPECT_EQ(key.subKeyNames().size(), 100);

    // An empty batch saves nothing.
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(saves.Take().isEmpty());
}

// A batch with a name RegistryKey refuses writes none of its values.
TEST_F(RegistryTest, BatchWithAnInvalidNameWritesNothing)
{
    RegistryKey key;
    ASSERT_TRUE(key.create(Hive::Users, QStringLiteral("Software\\Kept")));
    ASSERT_TRUE(key.setString(QStringLiteral("v"), QStringLiteral("before")));
    const QString file = RegistryFolder() + QStringLiteral("/HKEY_USERS.ini");
    // Takes a snapshot of the hive file's bytes, so the test can later show that the file was left
    // untouched.
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    const struct {
        const char* what;
        const char* path;
        const char* name;
    } invalid[] = {
        { "a value name with a slash", "Software\\Kept", "a/b" },
        { "a key name with a slash", "Software\\a/b", "v" },
        { "an empty key name inside the path", "Software\\\\Kept", "v" },
    };
    // Watching starts only after the snapshot, so only saves made by the batches are counted.
    FileReplacements saves(RegistryFolder(), QStringLiteral(".ini"));
    ASSERT_TRUE(saves.isWatching());
    for (const auto& c : invalid) {
        // Each case has a fresh batch with two valid writes and one invalid write. The commit
        // fails, and the batch is emptied all the same.
        RegistryBatch batch(Hive::Users);
        batch.setString(QStringLiteral("Software\\Kept"), QStringLiteral("v"), QStringLiteral("after"));
        batch.setString(QStringLiteral("Software\\New"), QString(), QStringLiteral("x"));
        batch.setString(QString::fromLatin1(c.path), QString::fromLatin1(c.name), QStringLiteral("x"));
        EXPECT_FALSE(batch.commit()) << c.what;
        EXPECT_TRUE(batch.isEmpty()) << c.what;
    }
    // No file was saved, the bytes match the snapshot, the old value holds, and Software\New was
    // never created.
    EXPECT_TRUE(saves.Take().isEmpty());
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(key.string(QStringLiteral("v")), QStringLiteral("before"));
    EXPECT_FALSE(key.open(Hive::Users, QStringLiteral("Software\\New")));
}

} // namespace
