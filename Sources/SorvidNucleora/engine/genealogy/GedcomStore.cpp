#include "engine/genealogy/GedcomStore.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

namespace sorvid::GedcomStore {

namespace {

// A tree file larger than this is no family tree.
constexpr std::int64_t maximumFileSize = std::int64_t(1) << 30;

} // namespace

std::filesystem::path fileURL()
{
    return supportFolder() / "family-tree.ged";
}

GedcomTree importFile(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file, maximumFileSize);
    if (!bytes) {
        throw FileStreamingError::fileNotFound();
    }
    GedcomTree tree = GedcomTree::fromBytes(*bytes);
    if (tree.individuals.isEmpty()) {
        throw FileStreamingError::invalidFormat(QStringLiteral("No individuals found in this GEDCOM or Gramps file."));
    }
    writeFileAtomically(fileURL(), *bytes);
    return tree;
}

std::optional<GedcomTree> loadStored()
{
    try {
        return GedcomTree::load(fileURL());
    } catch (const Error&) {
        return std::nullopt;
    }
}

void remove()
{
    removeFileIfExists(fileURL());
}

} // namespace sorvid::GedcomStore
