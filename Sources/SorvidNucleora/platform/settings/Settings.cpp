#include "platform/settings/Settings.h"

#include "platform/folders/AppFolders.h"

namespace sorvid {

Settings& Settings::shared()
{
    static Settings* instance = new Settings(configFolder() / "settings.ini");
    return *instance;
}

Settings::Settings(const std::filesystem::path& file, QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<QSettings>(toQString(file), QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return m_store->value(key, fallback);
}

QString Settings::text(const QString& key) const
{
    const QVariant v = m_store->value(key);
    return v.typeId() == QMetaType::QString || v.canConvert<QString>() ? v.toString() : QString();
}

bool Settings::flag(const QString& key, bool fallback) const
{
    const QVariant v = m_store->value(key);
    if (!v.isValid())
        return fallback;
    const QString s = v.toString();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return fallback;
}

bool Settings::contains(const QString& key) const
{
    return m_store->contains(key);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    m_store->setValue(key, value);
    m_store->sync();
    Q_EMIT changed(key);
}

void Settings::remove(const QString& key)
{
    m_store->remove(key);
    m_store->sync();
    Q_EMIT changed(key);
}

QStringList Settings::keys(const QString& prefix) const
{
    QStringList out;
    for (const QString& key : m_store->allKeys())
        if (key.startsWith(prefix))
            out.append(key);
    return out;
}

bool Settings::sync()
{
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

std::filesystem::path Settings::file() const
{
    return toPath(m_store->fileName());
}

} // namespace sorvid
