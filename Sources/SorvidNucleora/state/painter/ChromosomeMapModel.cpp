#include "state/painter/ChromosomeMapModel.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"

namespace sorvid {

namespace {

std::shared_ptr<const ChromosomeMapDocument> emptyDocument()
{
    return std::make_shared<const ChromosomeMapDocument>();
}

} // namespace

ChromosomeMapModel::ChromosomeMapModel()
    : m_doc(emptyDocument())
{
    connect(&PainterStoreEvents::shared(), &PainterStoreEvents::documentSaved, this,
            &ChromosomeMapModel::documentSaved);
    connect(&PainterStoreEvents::shared(), &PainterStoreEvents::allRemoved, this, [this] {
        if (!m_owner.isEmpty())
            load(false);
    });
}

ChromosomeMapModel::~ChromosomeMapModel()
{
    m_saves.close(); // the saves themselves go on; only their outcomes have nobody to go to
}

void ChromosomeMapModel::setOwner(const QString& owner)
{
    if (owner == m_owner)
        return;
    if (m_saveError && canEdit())
        save(); // one more try for the person we leave; its error stays shown if it fails again
    m_owner = owner;
    load(true); // the earlier person's change is lost now: the text stays until a save works
}

void ChromosomeMapModel::load(bool keepSaveError)
{
    m_loadError.reset();
    if (!keepSaveError)
        m_saveError.reset();
    m_doc = emptyDocument();
    m_prepared.reset();
    m_loading = !m_owner.isEmpty();
    if (!m_loading) {
        m_load.cancel();
        Q_EMIT changed();
        return;
    }
    // The path is taken here: the store's folder is main-thread state.
    m_load.start(
        [file = ChromosomePainter::url(m_owner), prepare = m_preparation](const Progress&) {
            auto read = std::make_shared<Read>();
            read->document = ChromosomePainter::loadFile(file);
            if (prepare)
                read->prepared = prepare(read->document ? *read->document : ChromosomeMapDocument{});
            return read;
        },
        [this](const Outcome<Loaded>& outcome) { loaded(outcome); });
    Q_EMIT changed();
}

void ChromosomeMapModel::loaded(const Outcome<Loaded>& outcome)
{
    m_loading = false;
    if (!outcome.ok())
        m_loadError = ShownText([owner = m_owner, reason = outcome.failure().message] {
            return formatText(Localization::t("painter.error.damaged"), {owner, localizedFailure(reason)});
        });
    else {
        // The result is this model's alone: it is moved, not copied, on the main thread.
        if (outcome.value()->document)
            m_doc = std::make_shared<const ChromosomeMapDocument>(std::move(*outcome.value()->document));
        m_prepared = std::move(outcome.value()->prepared);
    }
    Q_EMIT changed();
}

bool ChromosomeMapModel::edit(const std::function<void(ChromosomeMapDocument&)>& change)
{
    if (!canEdit())
        return false;
    auto next = std::make_shared<ChromosomeMapDocument>(*m_doc);
    change(*next);
    m_doc = std::move(next);
    m_prepared.reset();
    save();
    Q_EMIT changed();
    return true;
}

void ChromosomeMapModel::save()
{
    ++m_savesRunning;
    const std::filesystem::path path = ChromosomePainter::url(m_owner);
    ChromosomePainter::saveInBackground(
        m_doc, path, m_saves,
        [this, owner = m_owner, path](const std::optional<QString>& failure) { saved(owner, path, failure); });
}

void ChromosomeMapModel::saved(const QString& owner, const std::filesystem::path& path,
                               const std::optional<QString>& failure)
{
    --m_savesRunning;
    if (failure) {
        m_saveError = ShownText([owner, reason = *failure] {
            return formatText(Localization::t("painter.error.save"), {owner, localizedFailure(reason)});
        });
    } else {
        m_saveError.reset();
        m_announcing = true; // this model's own write: nothing to read again
        ChromosomePainter::announceSaved(path);
        m_announcing = false;
    }
    Q_EMIT changed();
}

void ChromosomeMapModel::documentSaved(const std::filesystem::path& path)
{
    if (m_announcing || m_owner.isEmpty() || path != ChromosomePainter::url(m_owner))
        return;
    load(false); // the stored file now holds the other writer's change, and memory equals it again
}

std::optional<ChromosomePainter::PainterLayout> ChromosomeMapModel::takePrepared()
{
    return std::exchange(m_prepared, std::nullopt);
}

std::optional<QString> ChromosomeMapModel::error() const
{
    if (m_loadError)
        return m_loadError->text();
    if (m_saveError)
        return m_saveError->text();
    return std::nullopt;
}

} // namespace sorvid
