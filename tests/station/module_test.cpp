// The SiteModel plug-in module as an installation uses it: registered, found
// by ProgID, its sensors created through the module, virtual sensors
// computed through the FormulaEngine module.
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/commodule.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class SiteModelModule : public ::testing::Test {
protected:
    // Runs once for the suite; the Qt application object needs argc and argv that outlive it,
    // hence the statics, and it is created only if none exists yet.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_station_module";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

TEST_F(SiteModelModule, StationAndSensorsComeFromTheModule)
{
    ComPtr<ISiteModel> station;
    // Before registration the ProgID cannot be resolved.
    EXPECT_FALSE(CreateComObject(QString::fromLatin1(SiteModelProgId), station)) << "not registered yet";

    QString error;
    // Modules are registered by library file name; on failure error holds the reason, which the
    // assertion prints.
    ASSERT_TRUE(marlog::com::RegisterModule(QStringLiteral("libSiteModel.so"), &error)) << error.toStdString();
    ASSERT_TRUE(marlog::com::RegisterModule(QStringLiteral("libFormulaEngine.so"), &error)) << error.toStdString();
    ASSERT_TRUE(CreateComObject(QString::fromLatin1(SiteModelProgId), station));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    ASSERT_EQ(station->Serialize(&ar), S_OK);
    // A station with no channels stores 28 bytes.
    EXPECT_EQ(bytes.size(), 28);

    ChannelSensorMap inputs;
    for (int ch = 1; ch <= 2; ++ch) {
        ITLVSensor* s = nullptr;
        ASSERT_EQ(station->AddSensor(ch, &s), S_OK);
        // Slope 2 on both inputs: raws 3 and 4 give 6 and 8, and virtual channel 3 gives 6 * 8 =
        // 48.
        s->SetCalibration(0.0, 2.0, 0.0, 0.0, QString(), QString(), TimeTag());
        inputs.setAt(ch, s);
    }
    ITLVSensor* v = nullptr;
    ASSERT_EQ(station->AddSensor(3, &v), S_OK);
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a * b;"));
    const WordArray raw {3, 4};
    std::vector<double> values;
    ASSERT_EQ(station->CalculateEngValues(&raw, &values), S_OK);
    EXPECT_EQ(values, (std::vector<double> {6.0, 8.0, 48.0}));

    // With the sensor class gone from the registry, the station reports it
    // in its own box.
    RegistryKey classes;
    // Deleting the sensor ProgID under ClassesRoot makes the next sensor creation fail.
    ASSERT_TRUE(classes.open(Hive::ClassesRoot, QString(), false));
    ASSERT_TRUE(classes.deleteSubKey(QString::fromLatin1(TLVSensorProgId)));
    // The responder collects the message boxes so their text, caption and style can be checked.
    marlog::ui::MessageBoxResponder responder;
    // Adding a channel needs a new sensor, so the failure shows as S_FALSE with exactly one error
    // box.
    EXPECT_EQ(station->AddEmptyChannel(9), S_FALSE);
    ASSERT_EQ(responder.boxes().size(), 1);
    EXPECT_EQ(responder.boxes()[0].text, QStringLiteral("Cannot create TLVSensor COM\nCOM possibly not registered"));
    EXPECT_EQ(responder.boxes()[0].caption, QStringLiteral("Tolvane Station COM"));
    EXPECT_EQ(responder.boxes()[0].style, MB_ICONERROR);
}

} // namespace
