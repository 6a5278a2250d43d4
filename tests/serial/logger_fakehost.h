#pragma once
// A device host that records what a device asks of its control.
#include "serial/devicehost.h"
#include "serial/rawrecord.h"

#include <QStringList>

#include <vector>

class RecordingHost : public ISerialDeviceHost {
public:
    struct Queued {
        QStringList values;
        QString port;
        CRawRecord::TimeStatus status;
    };
    std::vector<Queued> queued;
    // Reading-state notices in order: "+3" started on port 3, "-3" ended.
    QStringList states;
    // Timer calls in order: "set 3 7000", "kill 3".
    QStringList timers;

    void QueueRecord(const CRawRecord& record, const QString& portName) override
    {
        queued.push_back({ record.Values(), portName, record.GetTimeStatus() });
    }
    void PostReadingState(bool started, int port) override
    {
        states << QStringLiteral("%1%2").arg(started ? '+' : '-').arg(port);
    }
    void SetReadingTimer(int port, int periodMs) override { timers << QStringLiteral("set %1 %2").arg(port).arg(periodMs); }
    void KillReadingTimer(int port) override { timers << QStringLiteral("kill %1").arg(port); }
    // The reading timer was armed last and not stopped since.
    bool timerRunning() const { return !timers.isEmpty() && timers.last().startsWith(QLatin1String("set")); }
    bool ShowMessage(const QString&, Box) override { return false; }
    bool RunEraseStatus(int, int, std::function<void()>) override { return false; }
    bool RunSelfCheck(int, int, std::function<void(bool)>) override { return false; }
    void SelfCheckProgress(int, const QString&, bool) override { }
    void AbandonCommandWindows(int) override { }

    std::vector<QStringList> records() const
    {
        std::vector<QStringList> out;
        for (const Queued& q : queued)
            out.push_back(q.values);
        return out;
    }
};
