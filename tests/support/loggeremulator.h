#pragma once
// Emulated listen-only instruments on the master side of a pseudo-terminal:
// they print records as text and never read. The encoders give the bytes
// each instrument prints for one record.
#include "instrumentemulator.h"

#include <QByteArray>
#include <QStringList>

class LoggerEmulator : public InstrumentEmulator {
public:
    enum class Model {
        SimplePrintout, // dataloggers 4479 and 4471: " dddd" fields, LF CR
        DeckUnit,       // deck unit 4482: "dddd" + 3 blanks, the last "dddd \r\n"
        ScanningUnit,   // scanning unit 4501: "dddd" + 2 blanks, the last "dddd\r\n"
    };

    LoggerEmulator(int masterFd, Model model);

    // Prints one record (values of up to four digits) after delayMs.
    void print(const QStringList& values, int delayMs = 0, int bytesPerSecond = 0);

    static QByteArray Encode(Model model, const QStringList& values);

private:
    Model m_model;
};
