#pragma once
// The composition root: the one place where Marlog is put together. main()
// and the end-to-end tests build the program through MarlogProgram, so the
// tests run exactly the wiring the shipped program runs.
//
// ComposeProgram installs every piece into the hooks and factories the
// program's parts call (main frame, document windows, raw data view and
// its commands, station library, station dialogs and message boxes, start
// menu, downloads). MissingWiring names the hooks that are still empty
// after it: a program with one of them would silently lose a feature, so
// MarlogProgram refuses to start and says which.
#include <QStringList>

#include <memory>

class CMarlogApp;
class CMainFrame;

namespace marlog::app {

// Installs every piece of the program. Safe to call more than once.
void ComposeProgram();

// The hooks and factories the program needs that nobody set; empty when
// the program is complete.
QStringList MissingWiring();

// The whole program for one run: composes it, starts it, runs the event
// loop, and on destruction closes the documents, destroys the main frame
// with its tools and the station library and then releases the stores.
class MarlogProgram {
public:
    // arguments: the command line without the program name (a file to
    // open, "/nologo", ...).
    explicit MarlogProgram(const QStringList& arguments);
    ~MarlogProgram();
    MarlogProgram(const MarlogProgram&) = delete;
    MarlogProgram& operator=(const MarlogProgram&) = delete;

    // Brings the program up; false when it cannot run (a message has said
    // why).
    bool Start();
    // The event loop, until the main window closes.
    int Exec();

    CMarlogApp& App() { return *m_app; }
    CMainFrame* Frame() const;

private:
    std::unique_ptr<CMarlogApp> m_app;
    bool m_started = false;
};

} // namespace marlog::app
