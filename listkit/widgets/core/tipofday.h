#pragma once
// Tip of the day: the tip file, and the answer of the program's profile
// about which tip comes next.
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

struct TipChoice {
    int index = 0;
    bool show = true;
};

// The tips of a tip file: every line that is neither empty nor begins with
// ':' (a comment), kept whole.
QStringList ParseTips(QIODevice& file);

// The tip file in a folder ("TipOfDay.tip"); nullopt when it cannot be read.
std::optional<QStringList> LoadTipFile(const QString& folder);
