// Starts a drive simulator as the tests do, says on which port it listens
// and waits, until it is killed.
#include "torvane-drive-sim/DriveSimulator.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const DriveSimulator sim;
    if (sim.Port() == 0)
        return 1;
    std::printf("%u\n", unsigned(sim.Port()));
    std::fflush(stdout);
    return app.exec();
}
