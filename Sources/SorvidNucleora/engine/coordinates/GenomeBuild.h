#pragma once
// The two reference assemblies in which positions are read and compared. A build is told from free build
// labels of file headers and provenance; a label that names another assembly (T2T, Build 36) gives none,
// so that no position is looked up in the wrong coordinates.

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace sorvid {

enum class GenomeBuild { grch37, grch38 };

constexpr std::array<GenomeBuild, 2> allGenomeBuilds{GenomeBuild::grch37, GenomeBuild::grch38};

/// "grch37", "grch38".
QString rawValue(GenomeBuild build);
/// Exactly "grch37" or "grch38"; nullopt otherwise.
std::optional<GenomeBuild> genomeBuildFromRaw(const QString& raw);

namespace GenomeBuilds {

/// The build a label names, or nullopt: first the common names ("hg19", "GRCh38.p13", "b37"; T2T gives
/// none), then a run of digits that is exactly "38" or else exactly "37".
std::optional<GenomeBuild> from(const std::optional<QString>& label);

/// Path of the lift-over chain whose source is build, on the chain host.
QString chainPath(GenomeBuild build);

/// The HTTPS address of that chain on the UCSC download server (see platform/http/ReferenceHosts.h).
QUrl chainURL(GenomeBuild build);

} // namespace GenomeBuilds

} // namespace sorvid
