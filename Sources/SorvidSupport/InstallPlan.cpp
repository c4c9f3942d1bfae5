#include "SorvidSupport/InstallPlan.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvid {

namespace {

constexpr const char* planKeys[] = {
    "dmgPath",         "targetAppPath", "expectedBundleIdentifier", "expectedTeamIdentifier",
    "expectedVersion", "expectedBuild", "expectedSHA256",           "statusPath"};

QString* planField(InstallPlan& plan, int index)
{
    QString* fields[] = {
        &plan.dmgPath,         &plan.targetAppPath, &plan.expectedBundleIdentifier, &plan.expectedTeamIdentifier,
        &plan.expectedVersion, &plan.expectedBuild, &plan.expectedSHA256,           &plan.statusPath};
    return fields[index];
}

} // namespace

InstallRecordError::InstallRecordError(const QString& description)
    : std::runtime_error(description.toStdString())
    , m_description(description)
{
}

QByteArray InstallPlan::encode() const
{
    InstallPlan copy = *this;
    QJsonObject object;
    for (int i = 0; i < 8; ++i)
        object.insert(QLatin1String(planKeys[i]), *planField(copy, i));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

InstallPlan InstallPlan::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw InstallRecordError(QStringLiteral("The install plan is not valid JSON: ") + error.errorString()
                                 + QStringLiteral("."));
    if (!document.isObject())
        throw InstallRecordError(QStringLiteral("The install plan is not a JSON object."));
    const QJsonObject object = document.object();
    InstallPlan plan;
    for (int i = 0; i < 8; ++i) {
        const QJsonValue value = object.value(QLatin1String(planKeys[i]));
        if (!value.isString())
            throw InstallRecordError(
                QStringLiteral("The install plan has no text member \"%1\".").arg(QLatin1String(planKeys[i])));
        *planField(plan, i) = value.toString();
    }
    return plan;
}

QString InstallStatus::failureLead()
{
    return QStringLiteral("Sorvid Nucleora update failed: ");
}

QString InstallStatus::reason() const
{
    return message.startsWith(failureLead()) ? message.mid(failureLead().size()) : message;
}

QByteArray InstallStatus::encode() const
{
    const QJsonObject object{{QStringLiteral("succeeded"), succeeded},
                             {QStringLiteral("message"), message},
                             {QStringLiteral("version"), version}};
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A "/" can only stand inside a string here, so escaping every one keeps the JSON valid.
    bytes.replace("/", "\\/");
    return bytes;
}

std::optional<InstallStatus> InstallStatus::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue succeeded = object.value(QLatin1String("succeeded"));
    const QJsonValue message = object.value(QLatin1String("message"));
    const QJsonValue version = object.value(QLatin1String("version"));
    if (!succeeded.isBool() || !message.isString() || !version.isString())
        return std::nullopt;
    return InstallStatus{succeeded.toBool(), message.toString(), version.toString()};
}

} // namespace sorvid
