// The user's files in the program as it is started: the station library
// files across restarts (damaged ones are moved aside, never written over;
// the library is stored once at exit), saving documents (the name typed
// in the save dialog, files the user may not write, chains of links, the
// file-size limit, names as long as the file system allows, with the
// reason a save failed), opening damaged documents, the tip of the day's
// setting, "/p" without a printer and the first Setting > Startup.
#include "programfixture.h"

#include "controlcenter/ccbar.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "marlogapp.h"
#include "printing/appprinter.h"
#include "startmenu/startupschemedlg.h"

#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "library/libraryfiles.h"
#include "listkit/widgets/tipdialog.h"
#include "platform/archive.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/winmessages.h"
#include "tests/components/archivebuffer.h"
#include "tests/support/savesweep.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace e2e;
namespace lib = marlog::library;

namespace {

// For as long as it lives, root meets file modes as any user does: the
// rights to read and write whatever the modes say are set aside (and come
// back afterwards). Nothing changes for a user who is not root.
class FileModesApply {
public:
    FileModesApply() { m_changed = ::geteuid() == 0 && Set(false); }
    ~FileModesApply()
    {
        if (m_changed)
            Set(true);
    }

private:
    static bool Set(bool on)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        for (const int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH }) {
            if (on)
                data[cap / 32].effective |= 1u << (cap % 32);
            else
                data[cap / 32].effective &= ~(1u << (cap % 32));
        }
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    bool m_changed = false;
};

// Files may not grow past a few bytes while it lives (the soft limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit tight { bytes, m_old.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

QString LibraryFile(const char* name)
{
    return UserDataFolder() + QLatin1String(name);
}

ComPtr<ISiteModel> Station(const QString& type, const QString& serial)
{
    ComPtr<ISiteModel> station;
    if (CreateComObject(QString::fromLatin1(SiteModelProgId), station))
        station->SetStationInfo(type, serial, QStringLiteral("Current meter"), 0, QStringLiteral("Owner"), QString());
    return station;
}

ComPtr<ITLVSensor> Sensor(const QString& parameter, bool isVirtual)
{
    ComPtr<ITLVSensor> sensor;
    if (CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor))
        sensor->SetSensorInfo(QStringLiteral("Type"), parameter, QStringLiteral("7"), QStringLiteral("d"),
            isVirtual ? TRUE : FALSE);
    return sensor;
}

// The three library files of a user's library, in their formats: a
// station template "RCM9 Test" and a real sensor template "Conductivity
// Test" (".dbf"), a custom virtual template "Salinity Test" (".vdb"), and
// the custom folder "Buoy North" with one station (".cdb").
struct LibraryBytes {
    QByteArray templates, virtuals, custom;
};

LibraryBytes UsersLibrary()
{
    LibraryBytes b;
    b.templates = StoreToBytes([](Archive& ar) {
        ar.writeUInt32(1);
        ar.writeUInt32(1);
        Station(QStringLiteral("RCM9 Test"), QStringLiteral("1"))->Serialize(&ar);
        ar.writeUInt32(1);
        Sensor(QStringLiteral("Conductivity Test"), false)->Serialize(&ar);
        ar.writeUInt32(1);
        ar.writeUInt32(0);
    });
    b.virtuals = StoreToBytes([](Archive& ar) {
        ar.writeUInt32(1);
        ar.writeUInt32(1);
        Sensor(QStringLiteral("Salinity Test"), true)->Serialize(&ar);
    });
    b.custom = StoreToBytes([](Archive& ar) {
        ar.writeString(QString::fromLatin1(lib::kCustomSignature));
        ar.writeUInt32(1);
        ar.writeUInt32(1);
        ar.writeUInt32(lib::KindFolder);
        ar.writeString(QStringLiteral("Buoy North"));
        ar.writeUInt32(1);
        ar.writeUInt32(1);
        ar.writeUInt32(lib::KindCustomStation);
        Station(QStringLiteral("RCM7"), QStringLiteral("4711"))->Serialize(&ar);
    });
    return b;
}

QTreeView* LibraryView(Program& program)
{
    QWidget* library = program.Frame()->ControlCenter()->TabWindow()->StationLibrary();
    return library ? library->findChild<QTreeView*>() : nullptr;
}

// Which of the library's test entries the tree shows.
QStringList LibraryEntries(Program& program)
{
    QStringList shown;
    QTreeView* tree = LibraryView(program);
    if (!tree || !tree->model() || tree->model()->rowCount() == 0)
        return { QStringLiteral("no tree") };
    QAbstractItemModel* model = tree->model();
    for (const char* text : { "RCM9 Test", "Conductivity Test", "Salinity Test", "Buoy North" }) {
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, QString::fromLatin1(text), 1,
            Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
        if (!found.isEmpty())
            shown << QString::fromLatin1(text);
    }
    return shown;
}

QStringList Starting(const QStringList& texts, const QString& prefix)
{
    QStringList out;
    for (const QString& t : texts)
        if (t.startsWith(prefix))
            out << t;
    return out;
}

// Types a name into the save dialog that shows next, in the folder given,
// and confirms it. *parent gets the dialog's parent window.
void AnswerSaveDialog(const QString& folder, const QString& typed, QWidget** parent)
{
    WhenShown<QFileDialog>([=](QFileDialog* dialog) {
        *parent = dialog->parentWidget();
        TypeIntoSaveDialog(dialog, folder, typed);
    });
}

QByteArray FileBytes(const QString& path)
{
    return savesweep::ReadFile(path);
}

} // namespace

class UserFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SetOpenNewDocumentAtStartup(false);
        for (const char* name : { lib::kTemplateFileName, lib::kVirtualFileName, lib::kCustomFileName })
            QFile::remove(LibraryFile(name));
        for (const QString& aside : QDir(UserDataFolder()).entryList({ QStringLiteral("*.unreadable*") }))
            QFile::remove(UserDataFolder() + aside);
    }

    // A library file whose load does not complete is moved aside (an
    // earlier copy is kept), the user is told once with both names, and
    // the library goes on without it; the other files load and are kept.
    // Neither the end of that run nor the next start loses anything.
    void damagedLibraryFileIsMovedAsideNotWrittenOver_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why"); // empty: any reason
        QTest::addColumn<QStringList>("lost");
        const QString custom = QString::fromLatin1(lib::kCustomFileName);
        const QString templates = QString::fromLatin1(lib::kTemplateFileName);
        const QString virtuals = QString::fromLatin1(lib::kVirtualFileName);
        QTest::newRow("custom library, one bad byte") << custom << "bad kind" << QString()
                                                      << QStringList { "Buoy North" };
        QTest::newRow("custom library, version 2") << custom << "version 2"
                                                   << "The file has the unknown version 2."
                                                   << QStringList { "Buoy North" };
        QTest::newRow("custom library, cut to 60 %, earlier copy there")
            << custom << "cut" << QString() << QStringList { "Buoy North" };
        QTest::newRow("template library unreadable")
            << templates << "unreadable" << QString() << QStringList { "RCM9 Test", "Conductivity Test" };
        QTest::newRow("custom virtual templates, version 2")
            << virtuals << "version 2" << "The file has the unknown version 2." << QStringList { "Salinity Test" };
    }
    void damagedLibraryFileIsMovedAsideNotWrittenOver()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, why);
        QFETCH(QStringList, lost);
        { // The modules register with a first start.
            Program first;
            QVERIFY(first.Start());
        }
        const LibraryBytes good = UsersLibrary();
        QVERIFY(!good.custom.isEmpty() && !good.templates.isEmpty() && !good.virtuals.isEmpty());
        const QString path = UserDataFolder() + file;
        QByteArray bytes = file == QLatin1String(lib::kCustomFileName) ? good.custom
            : file == QLatin1String(lib::kTemplateFileName)             ? good.templates
                                                                        : good.virtuals;
        // The version word follows the signature in ".cdb" and opens the
        // other two.
        const int versionAt = file == QLatin1String(lib::kCustomFileName) ? 10 : 0;
        QString aside = path + QStringLiteral(".unreadable");
        if (damage == QLatin1String("bad kind"))
            bytes[versionAt + 8] = char(9); // the first entry's kind
        else if (damage == QLatin1String("version 2"))
            bytes[versionAt] = char(2);
        else if (damage == QLatin1String("cut")) {
            bytes = bytes.left(bytes.size() * 6 / 10);
            QVERIFY(savesweep::WriteFile(aside, "an earlier copy"));
            aside = path + QStringLiteral(".unreadable.2");
        }
        QVERIFY(savesweep::WriteFile(LibraryFile(lib::kCustomFileName), good.custom));
        QVERIFY(savesweep::WriteFile(LibraryFile(lib::kTemplateFileName), good.templates));
        QVERIFY(savesweep::WriteFile(LibraryFile(lib::kVirtualFileName), good.virtuals));
        QVERIFY(savesweep::WriteFile(path, bytes));

        QStringList kept { "RCM9 Test", "Conductivity Test", "Salinity Test", "Buoy North" };
        for (const QString& gone : lost)
            kept.removeAll(gone);
        {
            std::optional<FileModesApply> asAUser;
            if (damage == QLatin1String("unreadable")) {
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0), 0);
                asAUser.emplace();
            }
            Program program;
            QVERIFY(program.Start());
            asAUser.reset();
            const QStringList told = Starting(program.Boxes().texts(), QStringLiteral("Could not read the library file"));
            QCOMPARE(told.size(), 1);
            const QString head = QStringLiteral("Could not read the library file\n%1\n").arg(path);
            const QString tail = QStringLiteral("\n\nThe file was moved to\n%1\nThe library starts without what it held.").arg(aside);
            QVERIFY2(told.first().startsWith(head) && told.first().endsWith(tail), qPrintable(told.first()));
            if (!why.isEmpty())
                QCOMPARE(told.first(), head + why + tail);
            QCOMPARE(LibraryEntries(program), kept);
            if (damage == QLatin1String("unreadable")) {
                // Moved aside as it was, mode and all; its owner may read
                // it again (the administrator reads it anyway).
                struct stat st {};
                QCOMPARE(::stat(QFile::encodeName(aside).constData(), &st), 0);
                QCOMPARE(st.st_mode & 07777, mode_t(0));
                QCOMPARE(::chmod(QFile::encodeName(aside).constData(), 0600), 0);
            }
            QCOMPARE(FileBytes(aside), bytes);
            program.Close();
            QCOMPARE(Starting(program.Boxes().texts(), QStringLiteral("Could not")).size(), 1);
        }
        // The copy stays as it was; the next start is quiet and keeps the
        // rest of the library.
        Program again;
        QVERIFY(again.Start());
        QCOMPARE(Starting(again.Boxes().texts(), QStringLiteral("Could not")), QStringList());
        QCOMPARE(LibraryEntries(again), kept);
        QCOMPARE(FileBytes(aside), bytes);
        if (damage == QLatin1String("cut"))
            QCOMPARE(FileBytes(path + QStringLiteral(".unreadable")), QByteArray("an earlier copy"));
    }

    // At exit the library is stored once: every library file is tried, and
    // every one that could not be written (files may not grow past a byte,
    // or the data folder may not be written) is named in one box, with its
    // reason; the program ends normally.
    void libraryIsStoredOnceAtExit_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("why");
        QTest::newRow("file-size limit") << "size limit" << "Write error: File too large";
        QTest::newRow("read-only data folder") << "read-only folder" << "Cannot create the file: Permission denied";
    }
    void libraryIsStoredOnceAtExit()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, why);
        std::signal(SIGXFSZ, SIG_DFL);
        Program program;
        QVERIFY(program.Start());
        program.Boxes().clear();
        // A box the program could not show (no window left to own it) is
        // recorded as not shown.
        program.Boxes().setFollowOwnerRule(true);
        const QString folder = UserDataFolder();
        const QByteArray folderName = QFile::encodeName(QDir(folder).absolutePath());
        {
            std::optional<FileSizeLimit> limit;
            std::optional<FileModesApply> asAUser;
            if (obstacle == QLatin1String("size limit")) {
                limit.emplace(1);
            } else {
                QCOMPARE(::chmod(folderName.constData(), 0555), 0);
                asAUser.emplace();
            }
            program.Close();
        }
        ::chmod(folderName.constData(), 0755);
        const QStringList told = Starting(program.Boxes().texts(), QStringLiteral("Could not write the library file"));
        QCOMPARE(told.size(), 1);
        QStringList entries;
        for (const char* name : { lib::kCustomFileName, lib::kTemplateFileName, lib::kVirtualFileName })
            entries << LibraryFile(name) + QLatin1Char('\n') + why;
        QCOMPARE(told.first(), QStringLiteral("Could not write the library files\n") + entries.join(QStringLiteral("\n\n")));
        for (const marlog::ui::MessageBoxRecord& box : program.Boxes().boxes())
            if (box.text == told.first())
                QVERIFY(box.shown);
    }

    // Save As and the first Save add ".kvb" to a name typed without an
    // extension (File > Open then lists the file); a name with an
    // extension keeps it. The dialog belongs to the main window.
    void savedNamesGetTheDocumentExtension_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("save as, no extension") << int(ID_FILE_SAVE_AS) << "cruise12" << "cruise12.kvb";
        QTest::newRow("first save, no extension") << int(ID_FILE_SAVE) << "leg 3" << "leg 3.kvb";
        QTest::newRow("save as, own extension") << int(ID_FILE_SAVE_AS) << "cruise12.old" << "cruise12.old";
    }
    void savedNamesGetTheDocumentExtension()
    {
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QWidget* parent = nullptr;
        AnswerSaveDialog(folder.path(), typed, &parent);
        program.Trigger(command);
        QCOMPARE(parent, static_cast<QWidget*>(program.Frame()));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { written });
        QCOMPARE(program.ActiveDocument()->GetPathName(), QDir(folder.path()).filePath(written));
        QCOMPARE(program.ActiveDocument()->GetTitle(), written);
    }

    // A name holding a NUL character, typed into the Save As dialog, is
    // refused with a message: nothing is written (no file named by the part
    // before the NUL either), and the document keeps its name and changes.
    void aSaveNameHoldingANulIsRefused_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("save as") << int(ID_FILE_SAVE_AS);
        QTest::newRow("first save") << int(ID_FILE_SAVE);
    }
    void aSaveNameHoldingANulIsRefused()
    {
        QFETCH(int, command);
        QTemporaryDir folder;
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        doc->AddRecord(WordArray { 7, 1, 2 }, TimeTag {});
        doc->SetModifiedFlag(true);
        const QString title = doc->GetTitle();
        program.Boxes().clear();
        QWidget* parent = nullptr;
        const QString typed = QStringLiteral("leg") + QChar(0) + QStringLiteral("north");
        AnswerSaveDialog(folder.path(), typed, &parent);
        program.Trigger(command);
        QCOMPARE(parent, static_cast<QWidget*>(program.Frame()));
        QCOMPARE(savesweep::FilesIn(folder.path()), QStringList());
        const QStringList told = program.Boxes().texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("The document cannot be saved as\n%1/leg\\0north")
                                             .arg(QDir(folder.path()).absolutePath())),
            qPrintable(told.first()));
        QVERIFY2(told.first().endsWith(QStringLiteral("\nA file name may not hold a NUL character.")), qPrintable(told.first()));
        QVERIFY(doc->GetPathName().isEmpty());
        QCOMPARE(doc->GetTitle(), title);
        QVERIFY(doc->IsModified());
    }

    // Saving through the program: a file the user may not write is
    // refused and stays; a link to a link keeps both links and writes the
    // file at their end; a save past the file-size limit fails with the
    // message, leaves the old file, and the program goes on. The message
    // names the file and the system's reason.
    void savesRefuseReadOnlyFilesFollowLinksAndSurviveTheSizeLimit()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mooring.kvb"));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        QVERIFY(doc->DoSave(path));
        const QByteArray first = FileBytes(path);
        auto changeAndSave = [&] {
            program.Boxes().clear();
            doc->AddRecord(WordArray { 7, 1, 2 }, TimeTag {});
            doc->SetModifiedFlag(true);
            program.Trigger(ID_FILE_SAVE);
        };

        const auto failed = [&path](int code, const char* step) {
            return QStringList { QStringLiteral("Failed to save document.\n%1\n%2: %3")
                                     .arg(path, QLatin1String(step), QString::fromLocal8Bit(std::strerror(code))) };
        };
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        {
            FileModesApply asAUser;
            changeAndSave();
        }
        QCOMPARE(program.Boxes().texts(), failed(EACCES, "Cannot write the file"));
        QCOMPARE(FileBytes(path), first);
        QVERIFY(doc->IsModified());
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);

        {
            FileSizeLimit limit(std::max<rlim_t>(first.size(), 1));
            std::signal(SIGXFSZ, SIG_DFL);
            changeAndSave();
        }
        QCOMPARE(program.Boxes().texts(), failed(EFBIG, "Write error"));
        QCOMPARE(FileBytes(path), first);
        QVERIFY(doc->IsModified());
        QCOMPARE(savesweep::FilesIn(folder.path()), QStringList { QStringLiteral("mooring.kvb") });

        const QString real = folder.filePath(QStringLiteral("real.kvb"));
        QVERIFY(QFile::rename(path, real));
        QVERIFY(QFile::link(QStringLiteral("real.kvb"), folder.filePath(QStringLiteral("middle.kvb"))));
        QVERIFY(QFile::link(QStringLiteral("middle.kvb"), path));
        changeAndSave();
        QCOMPARE(program.Boxes().texts(), QStringList());
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("middle.kvb"))).isSymLink());
        QVERIFY(FileBytes(real).size() > first.size());
        QVERIFY(!doc->IsModified());
    }

    // Save As into a folder the user may not write, or under a name
    // longer than the file system allows (256 bytes in 128 characters, so
    // that the dialog lets it through), fails with the file and the
    // system's reason; the document keeps its file, its name and its
    // changes. A name of exactly 255 bytes saves the same bytes as any
    // other name.
    void saveAsSaysWhyItFailedAndTakesTheLongestName()
    {
        QTemporaryDir folder;
        const QString readOnly = folder.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkpath(readOnly));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        for (int i = 0; i < 5; ++i)
            doc->AddRecord(WordArray { 7, i, 3 * i }, TimeTag {});
        doc->SetModifiedFlag(true);
        QWidget* parent = nullptr;
        AnswerSaveDialog(folder.path(), QStringLiteral("normal.kvb"), &parent);
        program.Trigger(ID_FILE_SAVE_AS);
        const QString normal = folder.filePath(QStringLiteral("normal.kvb"));
        const QByteArray saved = FileBytes(normal);
        QVERIFY(!saved.isEmpty());
        QVERIFY(!doc->IsModified());

        const QString twoByte(QChar(0xF8)); // 'ø', two bytes in a file name
        struct Case {
            const char* name;
            QString folder;
            QString typed;
            int code;
        };
        const Case failing[] = {
            { "read-only folder", readOnly, QStringLiteral("leg.kvb"), EACCES },
            { "256-byte name", folder.path(), twoByte.repeated(126) + QStringLiteral("xy.kvb"), ENAMETOOLONG },
        };
        QCOMPARE(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
        for (const Case& c : failing) {
            doc->SetModifiedFlag(true);
            program.Boxes().clear();
            AnswerSaveDialog(c.folder, c.typed, &parent);
            {
                FileModesApply asAUser;
                program.Trigger(ID_FILE_SAVE_AS);
            }
            const QString target = QDir(c.folder).filePath(c.typed);
            QCOMPARE(program.Boxes().texts(),
                QStringList { QStringLiteral("Failed to save document.\n%1\nCannot create the file: %2")
                                  .arg(target, QString::fromLocal8Bit(std::strerror(c.code))) });
            QVERIFY2(doc->IsModified(), c.name);
            QCOMPARE(doc->GetPathName(), normal);
            QCOMPARE(doc->GetTitle(), QStringLiteral("normal.kvb"));
        }
        ::chmod(QFile::encodeName(readOnly).constData(), 0755);
        QCOMPARE(savesweep::FilesIn(readOnly), QStringList());
        QCOMPARE(savesweep::FilesIn(folder.path()), QStringList { QStringLiteral("normal.kvb") });

        const QString longest = twoByte.repeated(125) + QStringLiteral("x.kvb");
        QCOMPARE(QFile::encodeName(longest).size(), 255);
        program.Boxes().clear();
        AnswerSaveDialog(folder.path(), longest, &parent);
        program.Trigger(ID_FILE_SAVE_AS);
        QCOMPARE(program.Boxes().texts(), QStringList());
        QCOMPARE(FileBytes(folder.filePath(longest)), saved);
        QCOMPARE(doc->GetTitle(), longest);
        QVERIFY(!doc->IsModified());
        QCOMPARE(savesweep::FilesIn(folder.path()), (QStringList { QStringLiteral("normal.kvb"), longest }));
    }

    // Opening a damaged file names the file and says why; nothing
    // opens and the program goes on (File > New still works).
    void damagedDocumentsSayWhichFileAndWhy_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("cut short") << "cut" << "The file is cut short: it ends inside its records.";
        QTest::newRow("random bytes") << "random" << "The file is not a record document.";
        QTest::newRow("empty") << "empty" << "The file is empty.";
    }
    void damagedDocumentsSayWhichFileAndWhy()
    {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("download.kvb"));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        for (int i = 0; i < 20; ++i)
            doc->AddRecord(WordArray { 7, i, 2 * i }, TimeTag {});
        QVERIFY(doc->DoSave(path));
        const QByteArray whole = FileBytes(path);
        doc->OnCloseDocument();
        QCoreApplication::processEvents();
        const QByteArray damaged = damage == QLatin1String("cut") ? whole.left(whole.size() * 6 / 10)
            : damage == QLatin1String("random")                   ? QByteArray("\xC3\x19\x7E\xA0\x55\x02").repeated(50)
                                                                  : QByteArray();
        QVERIFY(savesweep::WriteFile(path, damaged));

        // What File > Open does with the file chosen in its dialog.
        program.Boxes().clear();
        QVERIFY(!program.App().OpenDocumentFile(path));
        QCOMPARE(program.Boxes().texts(), QStringList { QStringLiteral("Failed to open document.\n%1\n%2").arg(path, why) });
        QCOMPARE(program.Windows().size(), 0);
        QCOMPARE(FileBytes(path), damaged);
        program.Trigger(ID_FILE_NEW);
        QVERIFY(program.ActiveDocument());
    }

    // "Show tips at startup" cleared in the tip dialog stays cleared over
    // the following starts.
    void clearedTipSettingStaysCleared()
    {
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 1);
        int shown = 0;
        auto countAndClear = [&shown](CTipDialog* dialog) {
            ++shown;
            auto* box = dialog->findChild<QCheckBox*>();
            if (box && box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("Close"))
                    QTest::mouseClick(button, Qt::LeftButton);
        };
        {
            WhenShown<CTipDialog>(countAndClear, 5000);
            Program program;
            program.keepTipSetting = true;
            QVERIFY(program.Start());
            QTRY_COMPARE(shown, 1);
            QCOMPARE(CMarlogApp::GetProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), -1), 0);
        }
        for (int start = 0; start < 2; ++start) {
            IfShown<CTipDialog>(countAndClear, 1500);
            Program program;
            program.keepTipSetting = true;
            QVERIFY(program.Start());
            QTest::qWait(300);
            QCOMPARE(shown, 1);
            QCOMPARE(CMarlogApp::GetProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), -1), 0);
        }
    }

    // "/p file" without a printer: one box that says the file was not
    // printed, and no tip of the day over it (the box's own event loop
    // would deliver the tip).
    void printCommandWithoutPrinterSaysSoWithoutATip()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("to print.kvb"));
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            QVERIFY(program.ActiveDocument()->DoSave(path));
        }
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 1);
        ApplicationPrinter().setOutputFormat(QPrinter::PdfFormat);
        ApplicationPrinter().setOutputFileName(QString());
        bool tip = false;
        IfShown<CTipDialog>([&tip](CTipDialog* dialog) {
            tip = true;
            dialog->reject();
        }, 3000);
        Program program;
        program.keepTipSetting = true;
        program.Boxes().setHandler([](const marlog::ui::MessageBoxRecord&) {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            return IDOK;
        });
        QVERIFY(!program.Start({ QStringLiteral("/nologo"), QStringLiteral("/p"), path }));
        QCOMPARE(program.Boxes().texts().filter(QStringLiteral("print")),
            QStringList { QStringLiteral("No printer is available, so %1 was not printed.\nChoose a printer or a file to "
                                         "print to in Print Setup.").arg(path) });
        QVERIFY(!tip);
    }

    // The first Setting > Startup on a machine without a default set-up
    // shows "None" and no message.
    void firstStartupSettingShowsNoPort()
    {
        QFile::remove(UserDataFolder() + QStringLiteral("KVBDef.css"));
        Program program;
        QVERIFY(program.Start());
        program.Boxes().clear();
        QString port = QStringLiteral("not shown");
        QString device;
        WhenShown<CStartupSchemeDlg>([&](CStartupSchemeDlg* dialog) {
            port = dialog->PortField()->text();
            device = dialog->DeviceField()->text();
            dialog->reject();
        });
        program.Trigger(ID_STARTUP_SETTINGS);
        QCOMPARE(port, QStringLiteral("None"));
        QCOMPARE(device, QStringLiteral("No device connected"));
        QCOMPARE(program.Boxes().texts(), QStringList());
        QVERIFY(!QFileInfo::exists(UserDataFolder() + QStringLiteral("KVBDef.css")));
    }
};

QTEST_MAIN(UserFilesTest)
#include "userfiles_test.moc"
