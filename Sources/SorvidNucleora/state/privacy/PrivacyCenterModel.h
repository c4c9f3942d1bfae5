#pragma once
// PrivacyCenterModel: the application's own data on this computer, group by group with sizes, and the two
// deletions the user may ask for: all personal data, and all downloaded reference data. Every deletion
// goes through the store that owns the files, so that open windows and in-memory copies follow: the
// search index (through the keeper while one follows the files), the family tree, the chromosome maps
// (announced to open painter windows), the notes on matches, the person profiles and the unpacked-archive
// cache; then the settings that hold personal data (the remembered folder, the birth year, frames of
// windows named after a file). The raw files of the data folder are never touched.
//
// Main thread only. After a deletion the inventory is read again; a group that is still there, or a store
// that reports a failure, is kept in failures() for the window to show.

#include "engine/content/ShownText.h"
#include "engine/privacy/PrivacyData.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <vector>

namespace sorvid {

class GedcomModel;
class MatchNotesStore;
class PersonProfileStore;
class SearchIndexKeeper;
class SearchIndexStore;
class Settings;

class PrivacyCenterModel : public QObject {
    Q_OBJECT
public:
    /// The stores a deletion goes through. keeper may be null: the index is then deleted directly.
    struct Stores {
        SearchIndexStore* index = nullptr;
        SearchIndexKeeper* keeper = nullptr;
        GedcomModel* tree = nullptr;
        MatchNotesStore* notes = nullptr;
        PersonProfileStore* profiles = nullptr;
        Settings* settings = nullptr;
        /// Whether the deletion empties the application's chromosome maps and unpacked-archive cache, which
        /// have one store each for the whole process.
        bool painter = false;
        bool extracted = false;
    };
    /// The application's stores and folders, with its installed keeper if there is one.
    static Stores applicationStores();

    explicit PrivacyCenterModel(QObject* parent = nullptr);
    PrivacyCenterModel(const Stores& stores, PrivacyData::Folders folders, QObject* parent = nullptr);

    const std::vector<PrivacyData::Usage>& usage() const { return m_usage; }
    std::int64_t personalBytes() const;
    /// Some personal group has a file, or a personal setting is stored.
    bool hasPersonalData() const;
    /// Some reference file is stored.
    bool hasReferenceData() const;
    /// The settings keys that hold personal data now.
    QStringList personalSettings() const;

    /// A deletion of reference data runs in the background.
    bool isBusy() const { return m_busy; }
    /// What the last deletion could not remove, each a finished text; empty after a full success.
    /// What could not be deleted, one line a store, in the current language.
    std::vector<QString> failures() const;
    /// deletePersonal() has run.
    bool hasDeletedPersonal() const { return m_deletedPersonal; }

    /// Reads the inventory again.
    void refresh();
    /// Deletes every personal group and the personal settings, each through its store.
    void deletePersonal();
    /// Deletes every downloaded reference package through its status object; runs partly in the
    /// background, and refreshes when it ends. Only the application's own model may do this.
    void deleteReferences();

Q_SIGNALS:
    void changed();

private:
    void fail(PrivacyData::Group group, const QString& reason);
    /// Reads the inventory and adds a failure for every personal group that is still present and has
    /// not reported one of its own.
    void noteLeftovers();

    Stores m_stores;
    PrivacyData::Folders m_folders;
    std::vector<PrivacyData::Usage> m_usage;
    std::vector<ShownText> m_failures;
    std::set<PrivacyData::Group> m_failed;
    bool m_busy = false;
    bool m_awaitIndex = false;
    bool m_deletedPersonal = false;
};

} // namespace sorvid
