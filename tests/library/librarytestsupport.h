/*
 * Builds COM stations and sensors with fixed, known values, and turns library trees into caption
 * lists or nested shape strings that tests can compare. LibraryTest is a gtest fixture: SetUp
 * registers the station classes, clears the library folder and installs a message-box presenter,
 * and TearDown removes the presenter again. Each box the library shows lands in boxes, and its
 * reply is taken from the answers queue in order. FakeDialogs answers every library dialog from
 * public fields set by the test and records what each dialog was shown, so the test can check it
 * afterwards.
 */
#pragma once
// Shared pieces of the library tests: class registration, a recorder for
// the library's message boxes with scripted answers, stations and sensors
// filled with known values, and a temporary library folder.
#include "library/librarycommands.h"
#include "library/libraryfiles.h"
#include "library/librarymessages.h"
#include "library/librarytree.h"
#include "library/stationitembuilder.h"

#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace librarytest {

using namespace marlog::library;

// Creates the station through its ProgID, so RegisterStationClasses must have run first; the info
// is fixed apart from type and serial, so tests can check known values.
inline ComPtr<ISiteModel> NewStation(const QString& type = QStringLiteral("RCM9"), const QString& serial = QStringLiteral("101"))
{
    ComPtr<ISiteModel> station;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
    station->SetStationInfo(type, serial, QStringLiteral("Current meter"), 17, QStringLiteral("Owner"), QString());
    return station;
}

// Every sensor gets the same type, serial, description, calibration and calibration date; only the
// parameter, the virtual flag and the range name vary.
inline ComPtr<ITLVSensor> NewSensor(const QString& parameter, bool isVirtual = false,
                                    const QString& range = QStringLiteral("Range"))
{
    ComPtr<ITLVSensor> sensor;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor));
    sensor->SetSensorInfo(QStringLiteral("Type"), parameter, QStringLiteral("7"), QStringLiteral("d"),
                          isVirtual ? TRUE : FALSE);
    sensor->SetCalibration(1.5, 2.0, 0.0, -3.0, QStringLiteral("C"), QStringLiteral("Celsius"),
                           TimeTag::fromDate(40000.0));
    sensor->SetRangeName(range);
    return sensor;
}

// A station with sensors on channels 1..n, named P1..Pn.
inline ComPtr<ISiteModel> StationWithChannels(int n, const QString& serial = QStringLiteral("101"))
{
    ComPtr<ISiteModel> station = NewStation(QStringLiteral("RCM9"), serial);
    for (int k = 1; k <= n; ++k) {
        // Each sensor is named after its channel, so StationWithChannels(3) gives channels 1, 2
        // and 3 with parameters P1, P2 and P3.
        ComPtr<ITLVSensor> sensor = NewSensor(QStringLiteral("P%1").arg(k));
        ITLVSensor* added = nullptr;
        // The out pointer to the added sensor is not used further.
        station->AddSensorCopy(k, sensor.get(), &added);
    }
    return station;
}

// The captions of an item's children.
inline QStringList Captions(const LibraryItem* item)
{
    QStringList out;
    for (const auto& child : item->children())
        out << child->text;
    return out;
}

// A nested description of a subtree: caption, kind and, for folders, the
// expanded state; used to compare trees after a round trip.
inline QString Shape(const LibraryItem* item)
{
    // For example, an expanded folder "F" holding one item "S" gives "F#a+[S#b]", where a and b
    // are the numeric kinds of the two items.
    QString s = item->text + QLatin1Char('#') + QString::number(item->kind());
    if (item->kind() == KindFolder)
        s += item->expanded ? QLatin1String("+") : QLatin1String("-");
    // Items without children get no brackets, so only the kind and the +/- mark tell an empty
    // folder from a leaf.
    if (item->childCount()) {
        QStringList parts;
        for (const auto& child : item->children())
            parts << Shape(child.get());
        s += QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return s;
}

// One recorded call of the library's message box.
struct Box {
    QString text;
    QString caption;
    unsigned type = 0;
};

class LibraryTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so dir, boxes, answers, tree and builder start out
    // fresh every time.
    void SetUp() override
    {
        RegisterStationClasses();
        // ASSERT_TRUE ends SetUp here if the temporary folder could not be made.
        ASSERT_TRUE(dir.isValid());
        // The trailing slash lets fileBytes and writeFile append a bare file name.
        folder = dir.path() + QLatin1Char('/');
        SetLibraryFolder(QString());
        // The presenter records every box, then replies with the answers in first-in, first-out
        // order and returns 1 once the queue is empty; with answers {6, 7}, the first box gets 6,
        // the second gets 7 and the third gets 1.
        SetLibraryBoxPresenter([this](const QString& text, const QString& caption, unsigned type) {
            boxes.push_back(Box { text, caption, type });
            if (answers.empty())
                return 1;
            int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        // Clearing the presenter ensures the library no longer calls a lambda that captures this
        // fixture once the fixture is destroyed.
        SetLibraryBoxPresenter({});
        SetLibraryFolder(QString());
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const Box& b : boxes)
            out << b.text;
        return out;
    }
    // Returns an empty array when the file cannot be opened, so a missing file reads the same as
    // an empty one.
    QByteArray fileBytes(const char* name) const
    {
        QFile f(folder + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile f(folder + QLatin1String(name));
        // ASSERT_TRUE inside a void helper only returns from writeFile; the calling test goes on
        // running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString folder;
    std::vector<Box> boxes;
    std::deque<int> answers;
    LibraryTree tree;
    CStationItemBuilder builder;
};

// Dialogs with scripted results.
class FakeDialogs : public LibraryDialogs {
public:
    // Each FolderName call takes the front name and removes it; when the queue is empty the call
    // returns false, which the dialog treats as Cancel.
    std::deque<QString> folderNames; // an empty deque means Cancel
    std::deque<QString> defineAnswers; // parameter typed in each Define Sensor run
    bool defineStandard = false;
    int defineRuns = 0;
    bool virtualOk = true;
    VirtualSetupFields virtualFields;
    VirtualSetupFields shownVirtualFields;
    QStringList quickViews;
    QString savePath, openPath;
    int interval = 0;
    bool intervalOk = true;
    // One entry is added for each DefineSensor call, in call order.
    std::vector<DefineSensorSetup> defineSetups;
    bool assignOk = false;
    QString assignedFormula;
    QStringList assignments;

    bool FolderName(QString* name) override
    {
        if (folderNames.empty())
            return false;
        *name = folderNames.front();
        folderNames.pop_front();
        return true;
    }
    // Counts the run and records the setup. If an answer is queued, it replaces only the parameter
    // and keeps the other sensor info. The standard flag is set from defineStandard on every run.
    void DefineSensor(ITLVSensor* sensor, DefineSensorSetup setup, bool* standard) override
    {
        ++defineRuns;
        defineSetups.push_back(setup);
        QString type, parameter, serial, description;
        BOOL isVirtual = FALSE;
        sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
        if (!defineAnswers.empty()) {
            sensor->SetSensorInfo(type, defineAnswers.front(), serial, description, isVirtual);
            defineAnswers.pop_front();
        }
        *standard = defineStandard;
    }
    // Keeps the fields the dialog was shown in shownVirtualFields, then overwrites them with
    // virtualFields even when virtualOk is false. The second argument is ignored.
    bool VirtualSetup(VirtualSetupFields* fields, bool) override
    {
        shownVirtualFields = *fields;
        *fields = virtualFields;
        return virtualOk;
    }
    void QuickView(const QString& heading, const QString& body) override { quickViews << heading + body; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return savePath; }
    QString OpenFileName(const QString&) override { return openPath; }
    // Records "name|formula" with the formula that was passed in, then replaces the formula with
    // assignedFormula whatever assignOk is.
    bool ChannelAssignment(const QString& name, ISiteModel*, QString* formula) override
    {
        assignments << name + QLatin1Char('|') + *formula;
        *formula = assignedFormula;
        return assignOk;
    }
    // The minutes are written even when intervalOk is false.
    bool SamplingInterval(int* minutes) override
    {
        *minutes = interval;
        return intervalOk;
    }
};

} // namespace librarytest
