#pragma once
// Tip of the day: the tip file and the profile values that say which tip
// comes next and whether tips are shown at start-up.
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// The two profile values, section "TipOfDay" of the program's profile.
class TipProfile {
public:
    virtual ~TipProfile() = default;
    virtual std::optional<qint64> Read(const QString& name) const = 0;
    virtual void Write(const QString& name, qint64 value) = 0;
};

// The profile in the registry store: HKEY_CURRENT_USER
// "Software\Tolvane Instruments\Marlog\TipOfDay".
class RegistryTipProfile : public TipProfile {
public:
    std::optional<qint64> Read(const QString& name) const override;
    void Write(const QString& name, qint64 value) override;
};

struct TipChoice {
    int index = 0;
    bool show = true;
};

// Picks the tip to show of `tipCount` and advances "TipNumber":
// "Show" missing: writes Show 1 and TipNumber 0, tip 0 shown.
// "Show" 0: tip 0, not shown, nothing written.
// Otherwise shown; "TipNumber" missing gives tip 0 and writes 0, a number n
// below the count gives tip n and writes n + 1, any other number gives tip
// 0 and writes 1.
TipChoice NextTipOfDay(TipProfile& profile, int tipCount);

// "Show" = 1 when show is set, else 0.
void WriteShowTips(TipProfile& profile, bool show);

// The tips of a tip file: every line that is neither empty nor begins with
// ':' (a comment), kept whole.
QStringList ParseTips(QIODevice& file);

// The tip file in a folder ("TipOfDay.tip"); nullopt when it cannot be read.
std::optional<QStringList> LoadTipFile(const QString& folder);
