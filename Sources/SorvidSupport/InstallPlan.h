#pragma once
// The two records the application and the updater exchange. The application writes the install plan
// ("install-plan.json" in the update's attempt folder) and starts the updater with
//   --plan <plan file> --parent-pid <its own pid> [--ready-file <file>]
// The updater writes "ready" into the ready file once it runs, and the install status at statusPath,
// which the application reads and deletes at its next launch.

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvid {

/// Largest install plan or status read: each is a few paths and identifiers, well below a kilobyte.
constexpr qint64 largestInstallRecordBytes = 64 << 10;

struct InstallPlan {
    QString dmgPath;
    QString targetAppPath;
    QString expectedBundleIdentifier;
    QString expectedTeamIdentifier;
    QString expectedVersion;
    QString expectedBuild;
    /// 64 hexadecimal digits, compared without regard to case.
    QString expectedSHA256;
    QString statusPath;

    bool operator==(const InstallPlan&) const = default;

    /// One JSON object of the eight text members, named as the fields.
    QByteArray encode() const;
    /// Every member must be present and a text; other members are ignored. Throws InstallRecordError.
    static InstallPlan decode(const QByteArray& json);
};

struct InstallStatus {
    bool succeeded = false;
    QString message;
    QString version;

    bool operator==(const InstallStatus&) const = default;

    /// What the updater writes before the reason of a failure. The updater has no text tables; the
    /// application shows the reason in a sentence of its own language.
    static QString failureLead();
    /// The message without the failure lead, where it starts with it.
    QString reason() const;

    /// Compact JSON, "/" written as "\/".
    QByteArray encode() const;
    /// Members in any order; none for anything else.
    static std::optional<InstallStatus> decode(const QByteArray& json);
};

class InstallRecordError : public std::runtime_error {
public:
    explicit InstallRecordError(const QString& description);
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace sorvid
