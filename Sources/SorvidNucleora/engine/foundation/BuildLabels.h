#pragma once
// The one mapping of free build labels ("hg19", "GRCh38.p13", "b37", "hs37d5", "T2T") to the three names
// the application shows, and the build told from the length of chromosome 1. Marks are matched whole:
// "b37" inside a checksum or a longer word is no build, and "dbSNP build 151" is no "Build 15".

#include "engine/foundation/LoadedContent.h"

#include <QString>

#include <optional>
#include <vector>

namespace sorvid::ProvenanceDetector {

inline const QString grch38Label = QStringLiteral("GRCh38 (hg38)");
inline const QString grch37Label = QStringLiteral("GRCh37 (hg19)");
inline const QString t2tLabel = QStringLiteral("T2T-CHM13");

/// "GRCh38 (hg38)", "GRCh37 (hg19)", "T2T-CHM13" or nullopt.
std::optional<QString> normalizeBuild(const QString& label);

/// "GRCh37 (hg19)" or "GRCh38 (hg38)" from the length of chromosome 1 among the references; nullopt.
std::optional<QString> referenceBuild(const std::vector<BAMReferenceSequence>& references);

} // namespace sorvid::ProvenanceDetector
