// The privacy window: the application's data of an invented family of four, group by group with sizes
// beside the downloaded reference data; the same after the personal data was deleted; and a deletion that
// failed for one group. Every page has a support folder, stores and settings of its own.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/genealogy/PersonProfileStore.h"
#include "state/privacy/PrivacyCenterModel.h"
#include "views/privacy/PrivacyCenterView.h"

#include <QVBoxLayout>

#include <memory>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

enum class State { filled, deleted, failed };

class PrivacyPage : public QWidget {
public:
    explicit PrivacyPage(State state)
        : m_home(temporaryFolder("privacy-" + std::to_string(++s_pages)))
        , m_settings(m_home / "settings.ini")
        , m_analyzer(m_settings)
    {
        const fs::path support = m_home / "support";
        writeText(m_home / "data/Anna Weber/genome_Anna_Weber.csv", "rsid,chromosome,position,genotype\n");
        if (state == State::failed)
            writeText(support / "people.json/locked", "{}"); // a folder where the file should be
        else
            writeText(support / "people.json", std::string(2380, ' '));
        writeText(support / "match-notes.json", std::string(812, ' '));
        writeText(support / "search-index.sqlite", std::string(14'200'000, ' '));
        writeText(support / "chromosome-maps/anna_weber.json", std::string(5300, ' '));
        writeText(support / "chromosome-maps/jonas_weber.json", std::string(3100, ' '));
        writeText(support / "family-tree.ged", std::string(48'000, ' '));
        writeText(support / "genetic-map-grch37.bin", std::string(31'000'000, ' '));
        writeText(support / "cytoband-grch37.tsv", std::string(38'000, ' '));
        writeText(m_home / "cache/Extracted/0123456789abcdef01234567/genome.txt", std::string(16'400'000, ' '));
        m_settings.setValue(QStringLiteral("sorvid_bigy_birthYear"), QStringLiteral("1952"));
        m_analyzer.load(m_home / "data");
        waitFor([this] { return !m_analyzer.isLoading(); });

        m_notes = std::make_unique<MatchNotesStore>(support / "match-notes.json");
        m_profiles = std::make_unique<PersonProfileStore>(support / "people.json");
        PrivacyCenterModel::Stores stores;
        stores.notes = m_notes.get();
        stores.profiles = m_profiles.get();
        stores.settings = &m_settings;
        auto model =
            std::make_unique<PrivacyCenterModel>(stores, PrivacyData::Folders{support, m_home / "cache/Extracted"});
        if (state != State::filled) {
            // The groups whose stores serve the whole process are emptied here as those stores would; the
            // rest goes through the page's own stores.
            for (const char* name : {"search-index.sqlite", "family-tree.ged", "chromosome-maps"})
                fs::remove_all(support / name);
            fs::remove_all(m_home / "cache/Extracted");
            model->deletePersonal();
        }
        auto* view = new PrivacyCenterView(m_analyzer, std::move(model));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }

private:
    static inline int s_pages = 0;
    fs::path m_home;
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
    std::unique_ptr<MatchNotesStore> m_notes;
    std::unique_ptr<PersonProfileStore> m_profiles;
};

QWidget* filled(const Context&)
{
    return new PrivacyPage(State::filled);
}
QWidget* deleted(const Context&)
{
    return new PrivacyPage(State::deleted);
}
QWidget* failed(const Context&)
{
    return new PrivacyPage(State::failed);
}

} // namespace

SORVID_GALLERY_PAGE("privacy", 820, 800, filled);
SORVID_GALLERY_PAGE("privacy-deleted", 820, 800, deleted);
SORVID_GALLERY_PAGE("privacy-failed", 820, 800, failed);

} // namespace sorvid::gallery
