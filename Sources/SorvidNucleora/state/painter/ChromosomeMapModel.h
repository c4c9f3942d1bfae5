#pragma once
// ChromosomeMapModel: the painter document of the person a painter window shows. Lives on the main
// thread, one per window; changed() fires after every change of owner, document or error.
//
// - Setting another owner loads that person's document. A missing file is an empty map. A file that
//   exists but cannot be read is reported (error()) and never saved over: edits are refused while it is
//   shown.
// - Every edit changes the document in memory and saves it whole at once. A failed save is reported and
//   the error stays until a later save succeeds; the change stays in memory, and every later edit (and a
//   change of person) saves the whole document again, so nothing is lost while the program runs.
// - When the store announces that the shown document was written by someone else (the phasing transfer)
//   or that all documents were removed (the privacy centre), the model reloads, so that its next save does
//   not undo that change.

#include "engine/painter/PainterDocument.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace sorvid {

class ChromosomeMapModel : public QObject {
    Q_OBJECT
public:
    ChromosomeMapModel();

    const QString& owner() const { return m_owner; }
    /// Loads the document of owner when it differs from the current one; does nothing otherwise.
    void setOwner(const QString& owner);

    const ChromosomeMapDocument& doc() const { return m_doc; }

    /// An owner is chosen and its stored document could be read.
    bool canEdit() const { return !m_owner.isEmpty() && !m_loadError; }

    /// Applies change to the document and saves it. Does nothing and returns false when !canEdit().
    /// Returns whether the save succeeded.
    bool edit(const std::function<void(ChromosomeMapDocument&)>& change);

    /// The text to show for the current trouble: the unreadable document, else the failed save; none when
    /// all is well.
    std::optional<QString> error() const;
    /// The stored document could not be read.
    bool isDocumentDamaged() const { return m_loadError.has_value(); }
    /// A save failed and none has succeeded since.
    bool hasUnsavedChanges() const { return m_saveError.has_value(); }

Q_SIGNALS:
    void changed();

private:
    void load();
    bool save();
    void documentSaved(const std::filesystem::path& path);

    QString m_owner;
    ChromosomeMapDocument m_doc;
    std::optional<QString> m_loadError;
    std::optional<QString> m_saveError;
    bool m_saving = false;
};

} // namespace sorvid
