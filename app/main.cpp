// Marlog, the main program: the composition root builds it.
#include "startup/composition.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    int result = 1;
    {
        // The arguments go on without the program name. The inner scope destroys the program
        // before the QApplication it depends on.
        marlog::app::MarlogProgram program(QApplication::arguments().mid(1));
        if (!program.Start())
            return 1;
        // The quit is queued, so Exec starts the event loop and leaves it on its first turn.
        if (QApplication::arguments().contains(QStringLiteral("--quit-after-start")))
            QTimer::singleShot(0, &qapp, &QApplication::quit);
        result = program.Exec();
    }
    return result;
}
