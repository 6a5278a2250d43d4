#pragma once
// A KVB reader that can be unplugged and plugged in again.
//
// Every plug-in is a new pseudo-terminal with a new emulator on it, as a
// USB serial adapter gets a new device node each time it is plugged in;
// the COM port keeps naming it. Without a link path the port map points
// at the new terminal. With one, the port map names the link (as a stable
// /dev/serial/by-id name does) and the link is moved to the new terminal,
// so that a program started earlier finds the reader again.
#include "kvbreaderemulator.h"
#include "pseudoterminal.h"

#include <QString>

#include <functional>
#include <memory>

class PluggableReader {
public:
    using SetUp = std::function<void(KvbReaderEmulator&)>;

    explicit PluggableReader(int port, QString linkPath = {});
    ~PluggableReader();
    PluggableReader(const PluggableReader&) = delete;
    PluggableReader& operator=(const PluggableReader&) = delete;

    // A new terminal named by the port, with an emulator set up by setUp
    // (before it starts). Whatever was plugged in before goes first.
    bool plugIn(const SetUp& setUp);
    // The device goes away (its terminal closes, its link is removed);
    // nothing when none is in.
    void unplug();
    // True while a device is in and has not vanished (also by a stream
    // fault of its own).
    bool pluggedIn() const;
    // The emulator of the device in, or of the one that vanished last.
    KvbReaderEmulator* emulator() const { return m_emulator.get(); }
    // The current terminal's path, and the name the port map gives.
    QString devicePath() const { return m_devicePath; }
    QString mappedPath() const { return m_link.isEmpty() ? m_devicePath : m_link; }
    int plugCount() const { return m_plugCount; }

private:
    int m_port;
    QString m_link;
    QString m_devicePath;
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<KvbReaderEmulator> m_emulator;
    int m_plugCount = 0;
};
