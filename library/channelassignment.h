#pragma once
// Channel assignment for a virtual sensor template put onto a station: the
// formula's declared variables, the station's channels to choose from, and
// the formula rebuilt with fresh declarations in front of its body.
#include "interfaces/isitemodel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace marlog::library {

inline constexpr const char* kNotAssigned = "00 - Not assigned";

struct FormulaParts {
    QStringList variables; // in the order of their ':'
    QString body;          // the formula without its declarations
};

// Every ':' starts a declaration: the name runs up to the next '=', the
// declaration up to and including the next ';' and the CR and LF
// characters right after it.
FormulaParts SplitFormula(const QString& formula);

// "00 - Not assigned", then "%02d - parameter" per channel of the station.
QStringList ChannelChoices(ISiteModel* station);

// The channel number in front of " - " of a choice; 0 for none.
int ChoiceChannel(const QString& choice);

// The message for the first variable without a channel, or nothing when
// every variable has one.
std::optional<QString> UnassignedMessage(const QStringList& variables, const QStringList& assignments);

// ":name = VAL(n ,0);\n" per variable, the last variable first, then "\n"
// and the body.
QString AssignedFormula(const FormulaParts& parts, const QStringList& assignments);

} // namespace marlog::library
