#include "engine/population/SuperPopulation.h"

namespace sorvid {

QString caseName(SuperPopulation population)
{
    switch (population) {
    case SuperPopulation::afr: return QStringLiteral("afr");
    case SuperPopulation::amr: return QStringLiteral("amr");
    case SuperPopulation::eas: return QStringLiteral("eas");
    case SuperPopulation::eur: return QStringLiteral("eur");
    case SuperPopulation::sas: return QStringLiteral("sas");
    }
    return {};
}

} // namespace sorvid
