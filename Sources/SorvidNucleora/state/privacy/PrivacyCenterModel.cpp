#include "state/privacy/PrivacyCenterModel.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/painter/PainterStore.h"
#include "engine/privacy/SearchIndexStore.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/coordinates/GeneticMapStatus.h"
#include "state/coordinates/LiftOverStatus.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "state/reference/ReferenceItems.h"

#include <QPointer>

namespace sorvid {

PrivacyCenterModel::Stores PrivacyCenterModel::applicationStores()
{
    Stores stores;
    stores.index = &SearchIndexStore::shared();
    stores.keeper = SearchIndexKeeper::installed();
    stores.tree = &GedcomModel::shared();
    stores.notes = &MatchNotesStore::shared();
    stores.profiles = &PersonProfileStore::shared();
    stores.settings = &Settings::shared();
    stores.painter = true;
    stores.extracted = true;
    return stores;
}

PrivacyCenterModel::PrivacyCenterModel(QObject* parent)
    : PrivacyCenterModel(applicationStores(), PrivacyData::applicationFolders(), parent)
{
}

PrivacyCenterModel::PrivacyCenterModel(const Stores& stores, PrivacyData::Folders folders, QObject* parent)
    : QObject(parent)
    , m_stores(stores)
    , m_folders(std::move(folders))
{
    if (m_stores.keeper)
        connect(m_stores.keeper, &SearchIndexKeeper::changed, this, [this] {
            // The keeper deletes the index in the background: its end shows in the inventory, a failure in
            // the keeper. While it fills the index, the sizes are read again only when it is done.
            if (!m_awaitIndex && m_stores.keeper->isIndexing())
                return;
            if (m_awaitIndex && m_stores.keeper->failure()) {
                m_awaitIndex = false;
                fail(PrivacyData::Group::searchIndex, *m_stores.keeper->failure());
            }
            refresh();
            if (m_awaitIndex && m_usage.front().files.empty())
                m_awaitIndex = false;
        });
    refresh();
}

std::int64_t PrivacyCenterModel::personalBytes() const
{
    std::int64_t total = 0;
    for (const PrivacyData::Usage& usage : m_usage)
        if (PrivacyData::isPersonal(usage.group))
            total += usage.bytes;
    return total;
}

bool PrivacyCenterModel::hasPersonalData() const
{
    for (const PrivacyData::Usage& usage : m_usage)
        if (PrivacyData::isPersonal(usage.group) && !usage.files.empty())
            return true;
    return !personalSettings().isEmpty();
}

bool PrivacyCenterModel::hasReferenceData() const
{
    for (const PrivacyData::Usage& usage : m_usage)
        if (!PrivacyData::isPersonal(usage.group) && !usage.files.empty())
            return true;
    return false;
}

QStringList PrivacyCenterModel::personalSettings() const
{
    QStringList out;
    if (!m_stores.settings)
        return out;
    for (const QString& key : m_stores.settings->keys())
        if (PrivacyData::isPersonalSetting(key))
            out.append(key);
    return out;
}

void PrivacyCenterModel::refresh()
{
    m_usage = PrivacyData::inventory(m_folders);
    Q_EMIT changed();
}

std::vector<QString> PrivacyCenterModel::failures() const
{
    std::vector<QString> out;
    out.reserve(m_failures.size());
    for (const ShownText& failure : m_failures)
        out.push_back(failure.text());
    return out;
}

void PrivacyCenterModel::fail(PrivacyData::Group group, const QString& reason)
{
    // A store's reason is technical and may be English; the sentence around it follows the language.
    if (m_failed.insert(group).second)
        m_failures.emplace_back([group, reason] {
            return labelled(t(PrivacyData::titleKey(group)),
                            reason.isEmpty()
                                ? t("privacy.data.notDeleted")
                                : formatText(t("privacy.data.notDeletedBecause"), {localizedFailure(reason)}));
        });
}

void PrivacyCenterModel::noteLeftovers()
{
    m_usage = PrivacyData::inventory(m_folders);
    for (const PrivacyData::Usage& usage : m_usage) {
        if (!PrivacyData::isPersonal(usage.group) || usage.files.empty())
            continue;
        if (usage.group == PrivacyData::Group::searchIndex && m_awaitIndex)
            continue; // the keeper is still deleting it
        fail(usage.group, {});
    }
}

void PrivacyCenterModel::deletePersonal()
{
    using Group = PrivacyData::Group;
    m_failures.clear();
    m_failed.clear();
    m_awaitIndex = false;
    m_deletedPersonal = true;

    if (m_stores.keeper) {
        m_awaitIndex = true;
        m_stores.keeper->deleteIndex();
    } else if (m_stores.index) {
        try {
            m_stores.index->remove();
        } catch (const Error& error) {
            fail(Group::searchIndex, error.description());
        }
    }
    if (m_stores.tree) {
        m_stores.tree->remove();
        if (m_stores.tree->error())
            fail(Group::familyTree, *m_stores.tree->error());
    }
    if (m_stores.painter) {
        try {
            ChromosomePainter::removeAll();
        } catch (const Error& error) {
            fail(Group::painter, error.description());
        }
    }
    if (m_stores.notes) {
        m_stores.notes->removeAll();
        if (m_stores.notes->error())
            fail(Group::matchNotes, *m_stores.notes->error());
    }
    if (m_stores.profiles) {
        m_stores.profiles->removeAll();
        if (m_stores.profiles->error())
            fail(Group::profiles, *m_stores.profiles->error());
    }
    if (m_stores.extracted)
        ArchiveExtractor::removeAll();
    if (m_stores.settings) {
        for (const QString& key : personalSettings())
            m_stores.settings->remove(key);
        if (!m_stores.settings->sync())
            m_failures.push_back(ShownText::of("privacy.data.settingsFailed"));
    }
    // A store that reported nothing may still have left files behind (the archive cache is deleted
    // quietly): what the inventory still finds is a failure all the same.
    noteLeftovers();
    Q_EMIT changed();
}

void PrivacyCenterModel::deleteReferences()
{
    if (m_busy)
        return;
    m_failures.clear();
    m_busy = true;
    Q_EMIT changed();

    GeneticMapStatus::shared().remove();
    for (GenomeBuild build : {GenomeBuild::grch37, GenomeBuild::grch38})
        LiftOverStatus::shared().remove(build);
    YSNPPositionStatus::shared().remove();
    YTreeStatus::shared().remove();
    // The tree's removal waits for an installation off the main thread; its end reads the sizes again.
    connect(&YTreeStatus::shared(), &YTreeStatus::changed, this, &PrivacyCenterModel::refresh,
            Qt::SingleShotConnection);
    ReferenceFiles::removeNew([guard = QPointer<PrivacyCenterModel>(this)] {
        if (!guard)
            return;
        guard->m_busy = false;
        guard->refresh();
    });
}

} // namespace sorvid
