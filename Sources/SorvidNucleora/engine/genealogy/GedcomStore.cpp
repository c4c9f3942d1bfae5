#include "engine/genealogy/GedcomStore.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

namespace sorvid::GedcomStore {

std::filesystem::path fileURL()
{
    return supportFolder() / "family-tree.ged";
}

GedcomTree importFile(const std::filesystem::path& file)
{
    // The limits the stored copy is read with at the next start: a tree refused there is refused here,
    // before it replaces the one that reads.
    const TreeLimits limits;
    const auto bytes = readWholeFile(file, limits.largestFileBytes);
    if (!bytes) {
        throw FileStreamingError::fileNotFound();
    }
    GedcomTree tree = GedcomTree::fromBytes(*bytes, limits);
    if (tree.individuals.isEmpty()) {
        throw FileStreamingError::invalidFormat(QStringLiteral("No individuals found in this GEDCOM or Gramps file."));
    }
    writeFileAtomically(fileURL(), *bytes);
    return tree;
}

std::optional<GedcomTree> loadStored()
{
    const TreeLimits limits;
    const auto bytes = readWholeFile(fileURL(), limits.largestFileBytes);
    if (!bytes)
        return std::nullopt;
    return GedcomTree::fromBytes(*bytes, limits);
}

void remove()
{
    removeFileIfExists(fileURL());
}

} // namespace sorvid::GedcomStore
