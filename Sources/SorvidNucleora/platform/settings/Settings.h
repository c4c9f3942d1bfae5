#pragma once
// The user defaults: one observable store of small settings ("sorvid_language", window frames and the
// like), kept as an INI file in the config folder. Use it on the main thread; changed() fires after
// the new value is stored. Background work that needs a setting is handed its value when it starts.
//
// The INI reader drops what it cannot read and the next write would lose it for good: a file that is not
// UTF-8, or holds a line that is neither a section, a "key=value" pair, a comment nor empty, is copied
// beside itself ("settings.ini.damaged", then ".damaged-2" and on) before anything is written, and
// damage() says so. A file whose copy is already there is not reported again. A file that cannot be read
// at all, or is far larger than settings ever are, is moved whole to that name and the store starts
// afresh; where even that fails, the store keeps changes in memory and never writes over the file.

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <memory>
#include <optional>

namespace sorvid {

class Settings : public QObject {
    Q_OBJECT
public:
    /// The store of this process, in configFolder()/settings.ini.
    static Settings& shared();

    /// A store in file; for tests.
    explicit Settings(const std::filesystem::path& file, QObject* parent = nullptr);
    ~Settings() override;

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    QString text(const QString& key) const;
    bool flag(const QString& key, bool fallback = false) const;
    bool contains(const QString& key) const;

    /// Stores value (also when it equals the stored one) and writes the file; then changed(key).
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    /// Every key that starts with prefix.
    QStringList keys(const QString& prefix = {}) const;

    /// Writes pending changes; false when the file could not be written.
    bool sync();

    std::filesystem::path file() const;

    /// The description of the damaged file found when the store was made, naming its copy; none when the
    /// file was sound, missing, or reported before.
    const std::optional<QString>& damage() const { return m_damage; }

Q_SIGNALS:
    void changed(const QString& key);

private:
    std::optional<QString> m_damage;
    std::unique_ptr<QSettings> m_store;
};

} // namespace sorvid
