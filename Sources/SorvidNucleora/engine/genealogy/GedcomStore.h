#pragma once
// The one family tree of the application: a byte copy of the last imported GEDCOM or Gramps file, kept
// as "family-tree.ged" in the support folder whatever its format, so that the tree is there again at the
// next start without the imported file. The bytes stored are the very bytes that were parsed.

#include "engine/genealogy/GedcomTree.h"

#include <filesystem>
#include <optional>

namespace sorvid::GedcomStore {

/// The support folder's "family-tree.ged"; creates the folder, never the file.
std::filesystem::path fileURL();

/// Reads the file once, parses it, refuses a tree without individuals (FileStreamingError::invalidFormat
/// "No individuals found in this GEDCOM or Gramps file.") and then writes the same bytes over the stored
/// copy atomically. Throws the read, reader or write error; the stored copy is then untouched.
GedcomTree importFile(const std::filesystem::path& file);

/// The stored tree; nullopt when there is none. Throws the read or reader error for a stored copy that
/// cannot be read (damaged, or past TreeLimits), which must then be reported, not taken for no tree. A
/// stored tree without individuals is returned as it is.
std::optional<GedcomTree> loadStored();

/// Deletes the stored copy; a missing one is no failure. Throws Error when it cannot be deleted.
void remove();

} // namespace sorvid::GedcomStore
