// Plug-in modules end to end: regsvr writes the registry store, the
// runtime finds and loads the module by ProgID, unregistering removes it.
#include "platform/commodule.h"
#include "platform/registry.h"
#include "tests/support/filereplacements.h"
#include "testmodule/greeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSettings>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlog::com;

namespace {

const QString kProgId = QString::fromLatin1(kTestGreeterProgId);
const QString kModule = QString::fromLatin1(kTestModuleFile);
const QString kToolsKey = QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools");

class ModulesTest : public ::testing::Test {
protected:
    // QCoreApplication keeps the argc and argv it is given, so both are static; it is made once
    // for the suite and only when no application exists yet, because regsvr() needs
    // applicationDirPath() from it.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_platform_modules";
        static char* argv[] = { name, nullptr };
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
    // Points XDG_CONFIG_HOME at a fresh temporary folder, so each test's registry store starts
    // empty; regsvr runs as a child process that inherits this environment and writes to the same
    // store.
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    // Restores the value saved in SetUp, which also undoes the folder switches made inside the
    // batch-registration test.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    struct Run {
        int exitCode;
        QString out;
        QString err;
    };
    // Starts the regsvr tool that sits beside the test binary and waits up to 60 seconds. A
    // timeout gives exit code -1 with a message in err, and a crash also gives -1, so only a
    // normal exit carries the tool's own code.
    static Run regsvr(const QStringList& args)
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr"), args);
        if (!p.waitForFinished(60000))
            return { -1, {}, QStringLiteral("regsvr did not finish") };
        return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError()) };
    }

    // True only if the ProgID resolves, the object is made, and Answer succeeds with 42. A
    // half-made registration or a wrong class therefore reads as not created.
    static bool created(const QString& progId)
    {
        ComPtr<ITestGreeter> greeter;
        const BOOL ok = CreateComObject(progId, greeter);
        int answer = 0;
        return ok == TRUE && greeter && SUCCEEDED(greeter->Answer(&answer)) && answer == 42;
    }

    // Opens the tool list read-only with the two-argument open and looks for the ProgID among its
    // value names; a missing key counts as not listed.
    static bool toolListed(const QString& progId)
    {
        RegistryKey tools;
        return tools.open(Hive::Users, kToolsKey) && tools.valueNames().contains(progId);
    }

    // Holds the temporary configuration folder and deletes it with the fixture, after TearDown has
    // restored the environment.
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(ModulesTest, UnknownProgIdGivesFalseAndNull)
{
    // The output pointer starts non-null, so the check after the call proves that CreateComObject
    // clears it on failure.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CreateComObject(QStringLiteral("No.Such.Class.1"), IUnknown::iid, &out), FALSE);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CreateComObject(QString(), IUnknown::iid, &out), FALSE);
    EXPECT_EQ(out, nullptr);
    // In the fresh store, the test module itself is not registered yet.
    EXPECT_FALSE(created(kProgId));
}

TEST_F(ModulesTest, MetadataIsReadWithoutLoadingAndPathsAreRefused)
{
    ModuleInfo info;
    QString error;
    // The module is named by its bare file name and found in the plug-in folder; its metadata
    // comes back without the module being registered.
    ASSERT_TRUE(ReadModuleInfo(kModule, &info, &error)) << error.toStdString();
    EXPECT_EQ(info.kind, ModuleKind::Tool);
    ASSERT_EQ(info.classes.size(), 1);
    EXPECT_EQ(info.classes[0].progId, kProgId);
    EXPECT_EQ(info.classes[0].clsid, CLSID_TestGreeter);

    // Only a bare name of an existing module is accepted: a relative path, a parent reference, an
    // empty name and a missing file are refused, and so is the absolute path into the plug-in
    // folder itself.
    const QString refused[] = {
        QStringLiteral("../plugins/") + kModule,
        PluginFolder() + QLatin1Char('/') + kModule,
        QStringLiteral(".."),
        QString(),
        QStringLiteral("no-such-module.so"),
    };
    for (const QString& name : refused) {
        error.clear();
        // Each refusal must leave an error text, and RegisterModule must refuse the same name too.
        EXPECT_FALSE(ReadModuleInfo(name, &info, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(RegisterModule(name, &error)) << name.toStdString();
    }
}

TEST_F(ModulesTest, RegsvrRegistersAndUnregistersTheModule)
{
    // The tool's standard output names each ProgID it registered.
    const Run reg = regsvr({ kModule });
    ASSERT_EQ(reg.exitCode, 0) << reg.err.toStdString();
    EXPECT_TRUE(reg.out.contains(kProgId)) << reg.out.toStdString();

    // The class entries and the tool list value.
    RegistryKey key;
    // The ProgID key's default value holds the CLSID in text form, and InprocServer32 holds the
    // bare file name rather than a path.
    ASSERT_TRUE(key.open(Hive::ClassesRoot, kProgId + QStringLiteral("\\CLSID")));
    EXPECT_EQ(key.string(QString()), CLSID_TestGreeter.toString());
    ASSERT_TRUE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID\\") + CLSID_TestGreeter.toString() + QStringLiteral("\\InprocServer32")));
    EXPECT_EQ(key.string(QString()), kModule);
    EXPECT_TRUE(toolListed(kProgId));

    CLSID clsid;
    // A lower-cased ProgID still maps to the class, so the lookup ignores case.
    ASSERT_EQ(CLSIDFromProgID(kProgId.toLower(), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestGreeter);
    EXPECT_TRUE(created(kProgId));
    // An interface the class does not have: FALSE and NULL.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CreateComObject(kProgId, IClassFactory::iid, &out), FALSE);
    EXPECT_EQ(out, nullptr);

    // Unregistering must remove the class keys, the CLSID key and the tool-list value together.
    const Run unreg = regsvr({ QStringLiteral("--unregister"), kModule });
    ASSERT_EQ(unreg.exitCode, 0) << unreg.err.toStdString();
    EXPECT_FALSE(created(kProgId));
    EXPECT_FALSE(toolListed(kProgId));
    EXPECT_FALSE(key.open(Hive::ClassesRoot, kProgId));
    EXPECT_FALSE(key.open(Hive::ClassesRoot, QStringLiteral("CLSID\\") + CLSID_TestGreeter.toString()));
}

// Registration saves the class entries and the tool list in two files: a
// registration whose second save never happened is not whole.
TEST_F(ModulesTest, RegistrationIsWholeOnlyWithItsPluginListEntry)
{
    // ModuleRegistered reports true only when both the class entries and the tool-list value are
    // present.
    ModuleInfo info;
    QString error;
    ASSERT_TRUE(ReadModuleInfo(kModule, &info, &error)) << error.toStdString();
    EXPECT_FALSE(ModuleRegistered(info));
    ASSERT_TRUE(RegisterModule(kModule, &error)) << error.toStdString();
    EXPECT_TRUE(ModuleRegistered(info));

    // The tool list without the module, its classes still there.
    RegistryKey tools;
    // Opened writable (third argument false) so the value can be deleted directly, which leaves
    // the store as it would be if the second save had never happened.
    ASSERT_TRUE(tools.open(Hive::Users, kToolsKey, false));
    ASSERT_TRUE(tools.deleteValue(kProgId));
    EXPECT_TRUE(created(kProgId));
    EXPECT_FALSE(toolListed(kProgId));
    EXPECT_FALSE(ModuleRegistered(info));
    // Registering again repairs the missing entry.
    ASSERT_TRUE(RegisterModule(kModule, &error)) << error.toStdString();
    EXPECT_TRUE(ModuleRegistered(info));

    // Without its classes, the list entry alone is not a registration.
    RegistryKey root;
    // The root of ClassesRoot is opened writable, so the whole ProgID subtree can be deleted while
    // the tool-list value stays.
    ASSERT_TRUE(root.open(Hive::ClassesRoot, QString(), false));
    ASSERT_TRUE(root.deleteSubKey(kProgId));
    EXPECT_TRUE(toolListed(kProgId));
    EXPECT_FALSE(ModuleRegistered(info));
}

TEST_F(ModulesTest, RegsvrWithoutNamesHandlesTheWholePluginFolder)
{
    // Other modules of the build share the folder; only this one is checked.
    const Run reg = regsvr({});
    // Called with no names, regsvr walks the plug-in folder and prints each module it handled.
    EXPECT_TRUE(reg.out.contains(kModule)) << reg.out.toStdString() << reg.err.toStdString();
    EXPECT_TRUE(created(kProgId));
    const Run unreg = regsvr({ QStringLiteral("--unregister") });
    EXPECT_TRUE(unreg.out.contains(kModule)) << unreg.out.toStdString();
    EXPECT_FALSE(created(kProgId));
}

TEST_F(ModulesTest, RegsvrReportsBadArgumentsAndModules)
{
    // An unknown option exits with 2 and a bad module exits with 1; the message on standard error
    // names the argument.
    const Run badOption = regsvr({ QStringLiteral("--bogus") });
    EXPECT_EQ(badOption.exitCode, 2);
    EXPECT_TRUE(badOption.err.contains(QStringLiteral("--bogus")));
    const Run missing = regsvr({ QStringLiteral("libnot-there.so") });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("libnot-there.so")));
    // A path is refused here just as ReadModuleInfo refuses it.
    const Run path = regsvr({ QStringLiteral("../") + kModule });
    EXPECT_EQ(path.exitCode, 1);
}

TEST_F(ModulesTest, ModulesAreLoadedOnlyFromThePluginFolder)
{
    // A copy of the module outside the plug-in folder, named by a path in
    // the registry, is never loaded.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(PluginFolder() + QLatin1Char('/') + kModule, elsewhere.filePath(kModule)));
    const QString clsidText = CLSID_TestGreeter.toString();
    const QString server = QStringLiteral("CLSID\\") + clsidText + QStringLiteral("\\InprocServer32");
    // An absolute path outside the folder, a relative path climbing out of it, a backslash parent
    // reference and a bare parent reference.
    const QString values[] = {
        elsewhere.filePath(kModule),
        QStringLiteral("../../../") + elsewhere.filePath(kModule),
        QStringLiteral("..\\") + kModule,
        QStringLiteral(".."),
    };
    for (const QString& value : values) {
        RegistryKey key;
        // The class keys are written again on each pass, so that only the InprocServer32 value
        // differs between cases.
        ASSERT_TRUE(key.create(Hive::ClassesRoot, kProgId + QStringLiteral("\\CLSID")));
        ASSERT_TRUE(key.setString(QString(), clsidText));
        ASSERT_TRUE(key.create(Hive::ClassesRoot, server));
        ASSERT_TRUE(key.setString(QString(), value));
        void* out = nullptr;
        // A server value that is not a bare name inside the plug-in folder makes the class count
        // as not registered, and out stays null.
        EXPECT_EQ(ModuleGetClassObject(CLSID_TestGreeter, IClassFactory::iid, &out), REGDB_E_CLASSNOTREG) << value.toStdString();
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(created(kProgId)) << value.toStdString();
    }
}

// The modules of an installation registered together (as the program does
// at its first start): the entries are those each module's own
// registration writes, and each registry file is saved once for all of
// them, where one save for every entry had the first start wait minutes on
// a busy disk. A module whose metadata cannot be read among them: none is
// registered.
TEST_F(ModulesTest, ModulesRegisteredTogetherSaveEachRegistryFileOnce)
{
    // Collects every library in the plug-in folder whose metadata can be read; ReadModuleInfo
    // accepts null out pointers when only success matters.
    QStringList modules;
    for (const QString& name : QDir(PluginFolder()).entryList(QDir::Files, QDir::Name))
        if (QLibrary::isLibrary(name) && ReadModuleInfo(name, nullptr, nullptr))
            modules.append(name);
    ASSERT_TRUE(modules.contains(kModule));

    // Each hive file as written by registering the modules one by one.
    QString error;
    // Registering the modules one by one in the first configuration folder produces the expected
    // hive contents.
    for (const QString& name : modules)
        ASSERT_TRUE(RegisterModule(name, &error)) << error.toStdString();
    // Reads both hive files from the folder that RegistryFolder() resolves to at call time, which
    // follows XDG_CONFIG_HOME, so later calls see the folder switched to.
    const auto contents = [] {
        QMap<QString, QMap<QString, QString>> hives;
        for (const QString& hive : { QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_USERS") }) {
            QSettings file(RegistryFolder() + QLatin1Char('/') + hive + QStringLiteral(".ini"), QSettings::IniFormat);
            for (const QString& key : file.allKeys())
                hives[hive][key] = file.value(key).toString();
        }
        return hives;
    };
    const auto oneByOne = contents();
    ASSERT_FALSE(oneByOne.value(QStringLiteral("HKEY_CLASSES_ROOT")).isEmpty());

    QTemporaryDir together;
    ASSERT_TRUE(together.isValid());
    // Switches to an empty store, so that RegisterModules starts from nothing just like the
    // one-by-one pass did.
    qputenv("XDG_CONFIG_HOME", together.path().toLocal8Bit());
    // The folder must exist before FileReplacements can watch it.
    ASSERT_TRUE(QDir().mkpath(RegistryFolder()));
    FileReplacements saves(RegistryFolder(), QStringLiteral(".ini"));
    ASSERT_TRUE(saves.isWatching());
    ASSERT_TRUE(RegisterModules(modules, &error)) << error.toStdString();
    // Exactly one replacement of each hive file, and no other file is saved.
    EXPECT_EQ(saves.Take(), (QMap<QString, int> { { QStringLiteral("HKEY_CLASSES_ROOT.ini"), 1 },
                                { QStringLiteral("HKEY_USERS.ini"), 1 } }));
    EXPECT_EQ(contents(), oneByOne);
    EXPECT_TRUE(created(kProgId));
    EXPECT_TRUE(toolListed(kProgId));

    QTemporaryDir withBroken;
    ASSERT_TRUE(withBroken.isValid());
    // A third empty store, so that any partial write from the failing batch would be visible.
    qputenv("XDG_CONFIG_HOME", withBroken.path().toLocal8Bit());
    error.clear();
    EXPECT_FALSE(RegisterModules(modules + QStringList { QStringLiteral("libnot-there.so") }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("libnot-there.so"))) << error.toStdString();
    EXPECT_FALSE(created(kProgId));
    // The hive file of ClassesRoot is not even created, so a batch with an unreadable module
    // writes nothing at all.
    EXPECT_FALSE(QFile::exists(RegistryFolder() + QStringLiteral("/HKEY_CLASSES_ROOT.ini")));
}

} // namespace
