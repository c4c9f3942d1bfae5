#pragma once
// The family's tree as a genealogy program would export it: GEDCOM, Gramps XML and gzipped Gramps XML,
// all three with the same people, families and years, so that each gives the same relationships.

#include "Family.h"

#include <QJsonObject>

#include <filesystem>

namespace sorvid::sample {

/// Writes "family-tree.ged", "family-tree-gramps.xml" and "family-tree.gramps" into folder; returns the
/// three file names and every person's GEDCOM identifier and Gramps handle by first name.
QJsonObject writeFamilyTrees(const Family& family, const std::filesystem::path& folder);

} // namespace sorvid::sample
