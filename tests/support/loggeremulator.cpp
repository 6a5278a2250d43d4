/*
 * Builds the bytes that each listen-only logger model prints for one record and queues them on the
 * line through send(). The model chosen at construction fixes how fields are spaced and how the
 * record ends.
 */
#include "loggeremulator.h"

LoggerEmulator::LoggerEmulator(int masterFd, Model model)
    : InstrumentEmulator(masterFd)
    , m_model(model)
{
}

void LoggerEmulator::print(const QStringList& values, int delayMs, int bytesPerSecond)
{
    send(Encode(m_model, values), delayMs, bytesPerSecond);
}

QByteArray LoggerEmulator::Encode(Model model, const QStringList& values)
{
    QByteArray out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QByteArray value = values[i].toLatin1();
        const bool last = i + 1 == values.size();
        switch (model) {
        case Model::SimplePrintout:
            // Each field is one blank and then the value right-aligned in four places; longer
            // values are not cut. Values "12" and "345" give "   12  345" and then LF CR.
            out += ' ' + value.rightJustified(4, ' ');
            break;
        case Model::DeckUnit:
            // Fields are three blanks apart, and the last ends in a blank and CR LF: "12" and
            // "345" give "12   345 \r\n".
            out += value + (last ? " \r\n" : "   ");
            break;
        case Model::ScanningUnit:
            out += value + (last ? "\r\n" : "  ");
            break;
        }
    }
    if (model == Model::SimplePrintout)
        out += "\n\r";
    return out;
}
