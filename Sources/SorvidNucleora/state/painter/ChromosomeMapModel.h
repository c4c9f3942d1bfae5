#pragma once
// ChromosomeMapModel: the painter document of the person a painter window shows. Lives on the main
// thread, one per window; changed() fires after every change of owner, document or error.
//
// - Setting another owner loads that person's document in the background; until it arrives the model
//   holds the empty document, isLoading() is true and edits are refused, so nothing is saved over a
//   document not yet read. Choosing another person meanwhile drops the earlier load. A missing file is an
//   empty map. A file that exists but cannot be read is reported (error()) and never saved over: edits
//   are refused while it is shown.
// - Every edit makes a new document (the one before stays as it was for whoever still holds it) and saves
//   it whole in the background, in the order of the edits (ChromosomePainter::saveInBackground), so that
//   an edit of a large map never holds the window. The save's outcome arrives later: a failed save is
//   reported and the error stays until a later save succeeds; the change stays in memory, and every later
//   edit (and a change of person) saves the whole document again, so nothing is lost while the program runs.
// - When the store announces that the shown document was written by someone else (the phasing transfer)
//   or that all documents were removed (the privacy centre), the model reloads in the same way, so that its
//   next save does not undo that change.
// - A window may name work to be done on every document read (preparation): it runs beside the read in
//   the background, and its result arrives with the document, so that the main thread only takes over
//   the table's rows and the map's bars of a large map instead of deriving them itself.

#include "engine/content/ShownText.h"
#include "engine/painter/PainterLayout.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace sorvid {

class ChromosomeMapModel : public QObject {
    Q_OBJECT
public:
    ChromosomeMapModel();
    ~ChromosomeMapModel() override;

    const QString& owner() const { return m_owner; }
    /// Starts loading the document of owner when it differs from the current one; does nothing otherwise.
    void setOwner(const QString& owner);

    /// The document shown; empty while it is being loaded.
    const ChromosomeMapDocument& doc() const { return *m_doc; }
    /// The same, to keep: an edit replaces it by a new one and leaves this one as it is.
    std::shared_ptr<const ChromosomeMapDocument> document() const { return m_doc; }

    /// Work for every document read from now on, run in the background on the document just read; it must
    /// hold only copies and touch nothing of the main thread.
    using Preparation = std::function<ChromosomePainter::PainterLayout(const ChromosomeMapDocument&)>;
    void setPreparation(Preparation preparation) { m_preparation = std::move(preparation); }
    /// What the preparation made of the document that has just arrived; none once taken, after an edit,
    /// or when the read ran without a preparation.
    std::optional<ChromosomePainter::PainterLayout> takePrepared();

    /// The owner's document is being read; changed() fires when it is there.
    bool isLoading() const { return m_loading; }

    /// An owner is chosen and its stored document has been read.
    bool canEdit() const { return !m_owner.isEmpty() && !m_loading && !m_loadError; }

    /// Applies change to a copy of the document, which becomes the document, and starts saving it.
    /// Does nothing and returns false when !canEdit().
    bool edit(const std::function<void(ChromosomeMapDocument&)>& change);
    /// A save has been started whose outcome has not arrived yet.
    bool isSaving() const { return m_savesRunning > 0; }

    /// The text to show for the current trouble, in the current language: the unreadable document, else the
    /// failed save; none when all is well.
    std::optional<QString> error() const;
    /// The stored document could not be read.
    bool isDocumentDamaged() const { return m_loadError.has_value(); }
    /// A save failed and none has succeeded since.
    bool hasUnsavedChanges() const { return m_saveError.has_value(); }

Q_SIGNALS:
    void changed();

private:
    /// Forgets the shown document and starts reading the owner's; keepSaveError keeps the text of a failed
    /// save (of the person left), else it goes with the document it was about.
    void load(bool keepSaveError);
    struct Read {
        std::optional<ChromosomeMapDocument> document;
        std::optional<ChromosomePainter::PainterLayout> prepared;
    };
    using Loaded = std::shared_ptr<Read>;
    void loaded(const Outcome<Loaded>& outcome);
    void save();
    void saved(const QString& owner, const std::filesystem::path& path, const std::optional<QString>& failure);
    void documentSaved(const std::filesystem::path& path);

    QString m_owner;
    std::shared_ptr<const ChromosomeMapDocument> m_doc;
    std::optional<ChromosomePainter::PainterLayout> m_prepared;
    Preparation m_preparation;
    std::optional<ShownText> m_loadError;
    std::optional<ShownText> m_saveError;
    bool m_loading = false;
    bool m_announcing = false;
    int m_savesRunning = 0;
    MainThreadPost m_saves; ///< where the outcomes of the saves arrive; closed with the model
    LatestTask<Loaded> m_load;
};

} // namespace sorvid
