#include "pluggablereader.h"

#include <QFile>

#include <cstdio>

#include <unistd.h>

PluggableReader::PluggableReader(int port, QString linkPath)
    : m_port(port)
    , m_link(std::move(linkPath))
{
}

PluggableReader::~PluggableReader()
{
    m_emulator.reset();
    m_pty.reset();
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}

bool PluggableReader::plugIn(const SetUp& setUp)
{
    unplug();
    auto pty = std::make_unique<PseudoTerminal>();
    if (!pty->isOpen())
        return false;
    m_devicePath = pty->slavePath();
    if (m_link.isEmpty()) {
        pty->mapTo(m_port);
    } else {
        // Moved in one step: the name never points nowhere while it moves.
        const QString next = m_link + QStringLiteral(".new");
        QFile::remove(next);
        if (::symlink(QFile::encodeName(m_devicePath).constData(), QFile::encodeName(next).constData()) != 0
            || ::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_link).constData()) != 0)
            return false;
        PseudoTerminal::mapPath(m_port, m_link);
    }
    auto emulator = std::make_unique<KvbReaderEmulator>(pty->takeMaster());
    if (setUp)
        setUp(*emulator);
    emulator->start();
    m_pty = std::move(pty);
    m_emulator = std::move(emulator);
    ++m_plugCount;
    return true;
}

void PluggableReader::unplug()
{
    if (m_emulator && !m_emulator->vanished())
        m_emulator->vanish();
    // The terminal's own side goes as well, as the node of a pulled adapter,
    // and so does the link, as the system takes a by-id name away.
    m_pty.reset();
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}

bool PluggableReader::pluggedIn() const
{
    return m_emulator && !m_emulator->vanished();
}
