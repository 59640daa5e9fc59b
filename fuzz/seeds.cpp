// Writes simulated status frames, each behind one control byte, as the fuzzers'
// starting corpus: seeds <folder>
#include "simulation.h"

#include <QDir>
#include <QFile>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    velto::sim::Simulation sim(7);
    sim.setHuntList({QStringLiteral("-=[ Streuner ]=-"), QStringLiteral("-=[ Lordakia ]=-")});
    sim.populate(6, 4, 5, 4, 3);
    for (int i = 0; i < 8; ++i) {
        sim.step(0.5);
        QFile f(folder + QStringLiteral("/frame%1").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QByteArray(1, char(i * 37)) + sim.frame(i % 2).toUtf8());
    }
    return 0;
}
