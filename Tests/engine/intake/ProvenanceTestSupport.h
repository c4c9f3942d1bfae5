#pragma once
// Readable provenance records in test failures, and shorthands for evidence lists and expected texts.

#include "engine/foundation/DataFolderModel.h"
#include "support/TestSupport.h"

#include <ostream>

namespace sorvid {

inline void PrintTo(const ProvenanceEvidence& e, std::ostream* out)
{
    *out << e.key.toStdString() << ": \"" << e.detail.toStdString() << '"';
}

inline void PrintTo(const FileProvenance& p, std::ostream* out)
{
    auto field = [out](const char* name, const std::optional<QString>& value) {
        *out << name << '=' << (value ? '"' + value->toStdString() + '"' : std::string("-")) << ' ';
    };
    field("provider", p.provider);
    field("product", p.product);
    field("kit", p.kitNumber);
    field("person", p.personName);
    field("sample", p.sampleID);
    field("created", p.createdAt);
    field("build", p.referenceBuild);
    field("pipeline", p.pipeline);
    *out << "confidence=" << int(p.confidence) << " evidence=[";
    for (const ProvenanceEvidence& e : p.evidence)
        *out << e.key.toStdString() << ": \"" << e.detail.toStdString() << "\"; ";
    *out << ']';
}

namespace test {

using Evidence = std::vector<ProvenanceEvidence>;
using Confidence = FileProvenance::Confidence;

/// The provider name the detector gives FamilyTreeDNA files.
inline const QString ftdna = QStringLiteral("FamilyTreeDNA (FTDNA)");

/// A UTF-8 literal as text (names in these tests hold letters outside ASCII).
inline QString q(const char* text)
{
    return QString::fromUtf8(text);
}

inline ProvenanceEvidence evidence(const char* key, const QString& detail)
{
    return {QString::fromLatin1(key), detail};
}

} // namespace test

} // namespace sorvid
