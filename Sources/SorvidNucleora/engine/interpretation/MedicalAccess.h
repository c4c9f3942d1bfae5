#pragma once
// The medical gate: the one test of whether anything medical may be offered (the medical window, its
// buttons, the ClinVar and GWAS Catalog packages). It is open only while the user has switched the
// medical view on and has accepted the medical disclaimer; both flags are written by the views that own
// them and read afresh on every call, never cached. Main thread, as the settings are.

#include <QString>

namespace sorvid {

class Settings;

namespace MedicalAccess {

/// The user's opt-in in the settings.
inline const QString enabledKey = QStringLiteral("sorvid_medical_enabled");
/// Set when the user accepts the medical disclaimer.
inline const QString disclaimerAcceptedKey = QStringLiteral("sorvid_medical_disclaimer_accepted");

/// True exactly when both flags are true in settings (a missing flag is false).
bool isEnabled(const Settings& settings);
/// The same for the settings of this process.
bool isEnabled();

} // namespace MedicalAccess

} // namespace sorvid
