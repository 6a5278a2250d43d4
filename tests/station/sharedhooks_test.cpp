// The station component's message-box presenter and configuration dialog
// runner are one per process: a second copy of the station library (in a
// plug-in module) sees what the program installed, and the other way round.
#include "station/sitemodel.h"
#include "station/stationmessages.h"

#include <QString>

#include <gtest/gtest.h>

extern "C" int OtherCopyShowsStationBox(const char* text);
extern "C" bool OtherCopyHasDialogRunner();
extern "C" void OtherCopySetsPresenter();

using namespace marlog::station;

TEST(StationHooks, OneInstallationServesEveryCopy)
{
    QStringList shown;
    SetStationBoxPresenter([&shown](const QString& text, const QString& caption, unsigned) {
        shown << caption + QLatin1Char(':') + text;
        return 6;
    });
    EXPECT_EQ(OtherCopyShowsStationBox("Please enter an integer."), 6);
    EXPECT_EQ(shown, QStringList { QStringLiteral("Tolvane Station COM:Please enter an integer.") });

    EXPECT_FALSE(OtherCopyHasDialogRunner());
    SiteModel::SetConfigurationDialogRunner([](SiteModel&) { return true; });
    EXPECT_TRUE(OtherCopyHasDialogRunner());

    // A presenter set by the module is the program's too.
    OtherCopySetsPresenter();
    EXPECT_EQ(StationMessageBox(QStringLiteral("x")), 42);

    SetStationBoxPresenter({});
    SiteModel::SetConfigurationDialogRunner({});
    EXPECT_EQ(OtherCopyShowsStationBox("gone"), 0);
}
