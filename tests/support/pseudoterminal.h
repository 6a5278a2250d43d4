#pragma once
// A pseudo-terminal that stands in for a serial port in tests.
//
// The slave side is what the code under test opens as "COMn" (raw mode, the
// fixture keeps one descriptor of its own open so that the line does not
// hang up while the port is closed and opened again); the master side is
// where the instrument emulator plays the instrument.
#include <QString>

#include <functional>
#include <map>
#include <termios.h>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    // Hands the master descriptor over (the emulator closes it).
    int takeMaster();
    const QString& slavePath() const { return m_slavePath; }
    // The descriptor of the slave side this object keeps open. It shares
    // the line with the code under test, which may hold the line in
    // exclusive mode: then nobody but the administrator opens it anew,
    // but this descriptor still sees what waits on the line.
    int slaveFd() const { return m_slave; }

    // The line settings as the slave's termios holds them.
    termios lineSettings() const;
    static int baudOf(const termios& t);     // 300, 9600, ...; 0 when unknown
    static char parityOf(const termios& t);  // 'N', 'E', 'O'
    static int dataBitsOf(const termios& t); // 5..8
    static int stopBitsOf(const termios& t); // 1 or 2

    // Bytes the code under test wrote, read from the master side with a
    // time limit (for tests without an emulator).
    QByteArray readMaster(int count, int timeoutMs);
    bool writeMaster(const QByteArray& bytes);

    // Points COM<port> at this terminal (MARLOG_COMPORT_MAP), through
    // linePath().
    void mapTo(int port);
    // A name of this program's own for the terminal: a link in a folder
    // of this program's. A serial port's lock file, which every program on
    // the machine sees, is named after the name the port was opened by,
    // and terminal numbers go from one program to the next at once: by
    // the terminal's own name a program could meet the lock of another
    // one still closing the terminal that had the number before.
    const QString& linePath();
    // A path in that folder for a name of the caller's (a link that
    // follows a device from one terminal to the next).
    static QString ownLinkPath(const QString& name);
    // Points COM<port> at a path of its own (a link that follows a device).
    static void mapPath(int port, const QString& path);
    // Clears every mapping made by mapTo.
    static void clearMap();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linePath;
    static std::map<int, QString>& map();
};

// A QCoreApplication for GoogleTest programs that need an event loop.
void EnsureCoreApplication();
// Runs the event loop until pred() is true or the time is up.
bool ProcessEventsUntil(const std::function<bool()>& pred, int timeoutMs);
