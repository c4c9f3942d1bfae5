// The updater's process entry; all of the program is in Updater.cpp.
#include "SorvidNucleoraUpdater/Updater.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::exit(sorvid::SorvidNucleoraUpdater::run(arguments));
}
