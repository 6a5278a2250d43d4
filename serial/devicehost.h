#pragma once
// What a device needs of the control that owns it.
//
// The serial-port server control implements this; tests give devices a
// host of their own. Everything is called on the control's thread.
#include <QString>

#include <functional>

class CRawRecord;

class ISerialDeviceHost {
public:
    virtual ~ISerialDeviceHost() = default;

    // A complete record of a port ("COM%d"); the host copies it.
    virtual void QueueRecord(const CRawRecord& record, const QString& portName) = 0;
    // The reading state of a port changed (posted: handled from the event
    // loop, in order).
    virtual void PostReadingState(bool started, int port) = 0;
    // The port's reading timer: started again when it runs; when it
    // expires the host stops it and ends the device's reading.
    virtual void SetReadingTimer(int port, int periodMs) = 0;
    virtual void KillReadingTimer(int port) = 0;

    // Message boxes with the server's caption: a question with Yes and No
    // (true for Yes) or an information with OK.
    enum class Box { YesNoQuestion, Information };
    virtual bool ShowMessage(const QString& text, Box kind) = 0;

    // The erase-status window, counting down seconds; closed() runs when it
    // closes (by itself or by the user). False when it cannot be shown.
    virtual bool RunEraseStatus(int port, int totalSeconds, std::function<void()> closed) = 0;
    // The self-check window with its time limit; closed(passed) runs when
    // the user closes it.
    virtual bool RunSelfCheck(int port, int limitSeconds, std::function<void(bool passed)> closed) = 0;
    // The unit's self-check text so far; done when it is the passing answer.
    virtual void SelfCheckProgress(int port, const QString& text, bool done) = 0;
    // The port's erase or self-check window is taken down (the command was
    // abandoned); its closed() callback does not run.
    virtual void AbandonCommandWindows(int port) = 0;
};
