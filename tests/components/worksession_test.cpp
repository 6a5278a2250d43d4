// The work session: what is set comes back, through its archive record too,
// and a failed load changes nothing.
#include "archivebuffer.h"
#include "components/worksession.h"

#include <gtest/gtest.h>

using marlog::components::CTLVWorkSession;

namespace {

ComPtr<ITLVWorkSession> Filled()
{
    // Every field is set; the recovery time is left not-valid and the contact name holds a
    // non-ASCII letter, so the archive round trip below covers both.
    auto s = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
    s->SetContactPerson(QStringLiteral("Åse Nordvik"));
    s->SetDeploymentTimes(TimeTag::fromParts(2003, 1, 5, 8, 0), TimeTag {}, TRUE);
    // The CR LF pair must come back unchanged.
    s->SetComment(QStringLiteral("line one\r\nline two"));
    s->SetRecordInterval(DateSpan::fromSeconds(600));
    // The altitude is negative (-35), so it checks that the sign survives.
    s->SetStationInfo(QStringLiteral("Buoy 4"), QStringLiteral("Fjord"), QStringLiteral("60 23.1 N"),
                      QStringLiteral("5 19.4 E"), QStringLiteral("-1.5"), -35);
    return s;
}

// Holds every value the getters give, so two sessions can be compared as a whole with the
// defaulted ==.
struct Snapshot {
    QString contact, comment, name, location, lat, lon, mag;
    TimeTag dep, rec;
    BOOL gmt = FALSE;
    DateSpan interval;
    std::int32_t altitude = 0;
    bool operator==(const Snapshot&) const = default;
};

// Only getters are called, so taking a snapshot must not move the change count, as the
// change-count test checks.
Snapshot Take(ITLVWorkSession* s)
{
    Snapshot n;
    s->GetContactPerson(&n.contact);
    s->GetComment(&n.comment);
    s->GetDeploymentTimes(&n.dep, &n.rec, &n.gmt);
    s->GetRecordInterval(&n.interval);
    s->GetStationInfo(&n.name, &n.location, &n.lat, &n.lon, &n.mag, &n.altitude);
    return n;
}

} // namespace

TEST(WorkSession, StartsUnsetAndGivesBackWhatWasSet)
{
    auto fresh = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
    const Snapshot empty = Take(fresh.get());
    EXPECT_FALSE(empty.dep.valid);
    EXPECT_FALSE(empty.rec.valid);
    EXPECT_FALSE(empty.interval.valid);

    auto s = Filled();
    const Snapshot n = Take(s.get());
    EXPECT_EQ(n.contact, QStringLiteral("Åse Nordvik"));
    EXPECT_EQ(n.comment, QStringLiteral("line one\r\nline two"));
    EXPECT_TRUE(n.dep.valid);
    EXPECT_FALSE(n.rec.valid);
    EXPECT_EQ(n.gmt, TRUE);
    EXPECT_EQ(n.altitude, -35);
    // A not-valid interval is kept as such.
    s->SetRecordInterval(DateSpan {});
    // i starts valid (1 s) so the check shows that the getter overwrites it with the stored
    // not-valid interval.
    DateSpan i = DateSpan::fromSeconds(1);
    s->GetRecordInterval(&i);
    EXPECT_FALSE(i.valid);
}

TEST(WorkSession, EveryChangeMovesTheChangeCount)
{
    auto s = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
    std::uint32_t last = 0;
    // Each setter must raise the count strictly, even one that writes empty or unset values.
    s->GetChangeCount(&last);
    const std::vector<std::function<void()>> changes = {
        [&] { s->SetContactPerson(QStringLiteral("x")); },
        [&] { s->SetDeploymentTimes(TimeTag {}, TimeTag {}, FALSE); },
        [&] { s->SetComment(QStringLiteral("c")); },
        [&] { s->SetRecordInterval(DateSpan::fromSeconds(60)); },
        [&] { s->SetStationInfo({}, {}, {}, {}, {}, 0); },
    };
    for (std::size_t k = 0; k < changes.size(); ++k) {
        changes[k]();
        std::uint32_t now = 0;
        s->GetChangeCount(&now);
        EXPECT_GT(now, last) << "change " << k;
        last = now;
    }
    // Reading does not count.
    Take(s.get());
    std::uint32_t now = 0;
    s->GetChangeCount(&now);
    EXPECT_EQ(now, last);
}

TEST(WorkSession, ArchiveRoundTripAndFailedLoads)
{
    auto s = Filled();
    // The same Serialize stores or loads, depending on the archive it is given; StoreToBytes gives
    // a storing one.
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { EXPECT_EQ(s->Serialize(&ar), S_OK); });
    // The first four bytes are fixed; changing the first one to 2 below makes the load fail.
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x00\x00", 4));

    auto loaded = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
    EXPECT_TRUE(LoadFromBytes(bytes, [&](Archive& ar) { return loaded->Serialize(&ar) == S_OK; }));
    EXPECT_EQ(Take(loaded.get()), Take(s.get()));

    // Every prefix of the archive, from empty to one byte short, must fail to load and leave the
    // earlier comment in place, so a load may change the session only after the whole record has
    // been read.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        auto target = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
        target->SetComment(QStringLiteral("kept"));
        EXPECT_FALSE(LoadFromBytes(bytes.left(cut), [&](Archive& ar) { return target->Serialize(&ar) == S_OK; }));
        QString comment;
        target->GetComment(&comment);
        EXPECT_EQ(comment, QStringLiteral("kept")) << "cut at " << cut;
    }
    QByteArray wrongVersion = bytes;
    wrongVersion[0] = 2;
    // Only the refusal is checked here; loaded already holds the values from the round trip.
    EXPECT_FALSE(LoadFromBytes(wrongVersion, [&](Archive& ar) { return loaded->Serialize(&ar) == S_OK; }));
}
