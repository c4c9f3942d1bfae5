#include "platform/settings/Settings.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QStringDecoder>

#include <cstdio>

namespace sorvid {

namespace {

/// Copies kept of damaged settings files at most; past them a damaged file is still reported.
constexpr int mostDamagedCopies = 20;
/// A settings file holds the language, the data folder, window frames and a few choices: some kilobytes. A
/// larger one is moved aside unread. The store makes some forty times a file's size of its keys: 16 MiB of
/// the shortest keys took 630 MiB.
constexpr std::int64_t largestChecked = 1 << 20;

struct Inspection {
    std::optional<QString> damage;
    bool leaveAlone = false; // the file could be neither read nor moved aside
};

bool readsAsSettings(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.contains(u'='))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']'))
            continue;
        return false;
    }
    return true;
}

std::filesystem::path keptName(const std::filesystem::path& file, int copy)
{
    std::filesystem::path kept = file;
    kept += copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy);
    return kept;
}

/// A file that cannot be read, or is far too large to be settings, cannot be copied or checked: it is moved
/// whole to the first free kept name before the store reads or writes anything, and the store starts
/// afresh. Where it cannot be moved it is left alone, and the store writes nothing over it.
Inspection moveAside(const std::filesystem::path& file, const QString& reason)
{
    for (int copy = 1; copy <= mostDamagedCopies; ++copy) {
        const std::filesystem::path kept = keptName(file, copy);
        std::error_code error;
        if (std::filesystem::symlink_status(kept, error).type() != std::filesystem::file_type::not_found)
            continue;
        if (std::rename(file.c_str(), kept.c_str()) != 0)
            break;
        return {QStringLiteral("The settings file cannot be read (%1); it is kept as %2, and the settings start "
                               "afresh.")
                    .arg(reason, toQString(kept)),
                false};
    }
    return {QStringLiteral("The settings file %1 cannot be read (%2) and is left as it is: changed settings are "
                           "not kept.")
                .arg(toQString(file), reason),
            true};
}

/// Keeps a copy of a damaged settings file beside it, before the store can write over it: the
/// description for the person, or none when the file is sound or its copy is there already.
Inspection keepDamagedCopy(const std::filesystem::path& file)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = readWholeFile(file, largestChecked);
    } catch (const Error& error) {
        return moveAside(file, error.description());
    }
    if (!bytes || readsAsSettings(*bytes))
        return {};
    for (int copy = 1; copy <= mostDamagedCopies; ++copy) {
        const std::filesystem::path kept = keptName(file, copy);
        try {
            const std::optional<QByteArray> earlier = readWholeFile(kept, largestChecked);
            if (earlier == bytes)
                return {}; // reported when this copy was made
            if (earlier)
                continue;
            writeFileAtomically(kept, *bytes);
            return {QStringLiteral("The settings file was damaged; a copy is kept in %1.").arg(toQString(kept)), false};
        } catch (const Error&) {
            break;
        }
    }
    return {QStringLiteral("The settings file %1 was damaged, and no copy of it could be kept.").arg(toQString(file)),
            false};
}

/// A format that reads nothing and never writes: the store of a file left alone keeps changes in memory.
QSettings::Format unwrittenFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("unwritten"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return false; });
    return format;
}

} // namespace

Settings& Settings::shared()
{
    static Settings* instance = new Settings(configFolder() / "settings.ini");
    return *instance;
}

Settings::Settings(const std::filesystem::path& file, QObject* parent)
    : QObject(parent)
{
    const Inspection inspection = keepDamagedCopy(file);
    m_damage = inspection.damage;
    m_store =
        std::make_unique<QSettings>(toQString(file), inspection.leaveAlone ? unwrittenFormat() : QSettings::IniFormat);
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
