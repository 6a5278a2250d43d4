/*
 * Splits a virtual sensor template's formula into its declared variables and its body, lists the
 * station channels a variable can be bound to, and reads the channel number back from a chosen
 * entry. It then rebuilds the formula with one VAL declaration per variable in front of the body.
 * The choice texts that ChannelChoices builds are the texts that ChoiceChannel, UnassignedMessage
 * and AssignedFormula parse.
 */
#include "library/channelassignment.h"

#include "platform/cnumbers.h"

namespace marlog::library {

FormulaParts SplitFormula(const QString& formula)
{
    FormulaParts parts;
    qsizetype i = 0;
    while (i < formula.size()) {
        if (formula[i] != QLatin1Char(':')) {
            parts.body += formula[i++];
            continue;
        }
        // A name is kept exactly as written between ':' and '=', spaces included. For example, ":a
        // = VAL(1 ,0);\r\nRESULT" gives the variable "a " and the body "RESULT".
        const qsizetype equals = formula.indexOf(QLatin1Char('='), i + 1);
        parts.variables << formula.mid(i + 1, (equals < 0 ? formula.size() : equals) - i - 1);
        const qsizetype semicolon = formula.indexOf(QLatin1Char(';'), i + 1);
        // A declaration without a ';' ends the scan, so nothing after its ':' reaches the body.
        if (semicolon < 0)
            break;
        i = semicolon + 1;
        while (i < formula.size() && (formula[i] == QLatin1Char('\r') || formula[i] == QLatin1Char('\n')))
            ++i;
    }
    return parts;
}

QStringList ChannelChoices(ISiteModel* station)
{
    QStringList choices { QString::fromLatin1(kNotAssigned) };
    ChannelTextMap parameters, units;
    if (station && station->GetParametersAndUnits(&parameters, &units) == S_OK) {
        for (const auto& [channel, parameter] : parameters)
            choices << CFormat("%02d - ", int(channel)) + parameter;
    }
    return choices;
}

int ChoiceChannel(const QString& choice)
{
    const qsizetype dash = choice.indexOf(QLatin1String(" - "));
    return CAtoi(QStringView(choice).left(dash < 0 ? choice.size() : dash));
}

std::optional<QString> UnassignedMessage(const QStringList& variables, const QStringList& assignments)
{
    for (qsizetype i = 0; i < variables.size(); ++i) {
        // "00 - Not assigned" parses to 0, and any channel below 1 counts as unassigned.
        if (ChoiceChannel(assignments.value(i)) < 1)
            return QStringLiteral("Variable: \"%1\" is not assigned!").arg(variables[i]);
    }
    return std::nullopt;
}

QString AssignedFormula(const FormulaParts& parts, const QStringList& assignments)
{
    QString result = QLatin1Char('\n') + parts.body;
    for (qsizetype i = 0; i < parts.variables.size(); ++i)
        result = QLatin1Char(':') + parts.variables[i] + CFormat(" = VAL(%i ,0);\n", ChoiceChannel(assignments.value(i)))
                 + result;
    return result;
}

} // namespace marlog::library
