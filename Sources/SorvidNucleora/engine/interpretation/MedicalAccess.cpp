#include "engine/interpretation/MedicalAccess.h"

#include "platform/settings/Settings.h"

namespace sorvid::MedicalAccess {

bool isEnabled(const Settings& settings)
{
    return settings.flag(enabledKey) && settings.flag(disclaimerAcceptedKey);
}

bool isEnabled()
{
    return isEnabled(Settings::shared());
}

} // namespace sorvid::MedicalAccess
