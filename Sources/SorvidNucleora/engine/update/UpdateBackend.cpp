#include "engine/update/UpdateBackend.h"

namespace sorvid {

QString stageName(UpdateStage stage)
{
    switch (stage) {
    case UpdateStage::downloading: return QStringLiteral("downloading");
    case UpdateStage::verifying: return QStringLiteral("verifying");
    case UpdateStage::preparingInstaller: return QStringLiteral("preparingInstaller");
    case UpdateStage::startingInstaller: return QStringLiteral("startingInstaller");
    case UpdateStage::restarting: return QStringLiteral("restarting");
    }
    return {};
}

} // namespace sorvid
