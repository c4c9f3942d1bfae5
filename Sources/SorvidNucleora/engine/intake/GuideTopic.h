#pragma once
// GuideTopic: which beginner's guide and which next steps a data file gets, derived from its summary alone
// (path extension, name, kind and provenance product) without reading the file. The raw values are the
// case names; they key the guide and next-steps tables and the "report.topic." texts.

#include "engine/content/GuideContent.h"
#include "engine/content/NextSteps.h"
#include "engine/foundation/DataFolderModel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace sorvid {

class GuideTopic {
public:
    enum Case : std::uint8_t { autosomal, yVariants, yMatches, ystr, mtFasta, vcf, bam, bed, sequence, unknown };

    constexpr GuideTopic(Case value)
        : m_value(value)
    {
    }
    constexpr operator Case() const { return m_value; }

    /// Every topic, in case order.
    static constexpr std::array<Case, 10> allCases{autosomal, yVariants, yMatches, ystr,     mtFasta,
                                                   vcf,       bam,       bed,      sequence, unknown};

    /// "autosomal", "yVariants", "yMatches", "ystr", "mtFasta", "vcf", "bam", "bed", "sequence", "unknown".
    std::string_view rawValue() const;
    /// Exactly one of the ten raw values, case-sensitive; nullopt for anything else.
    static std::optional<GuideTopic> fromRaw(const QString& raw);

    /// The topic of a file; every file gets one. The extension decides first (vcf; bam or bai; bed; a
    /// FASTA extension gives mtFasta for mitochondrial files and sequence otherwise), then the kind; a Y
    /// file is ystr when its name or product says "y-str", yMatches when it says "match", else yVariants.
    static GuideTopic topic(const DNAFileSummary& file);

private:
    Case m_value;
};

namespace GuideContent {
inline QStringList answers(GuideTopic topic, AppLanguage language)
{
    return answers(topic.rawValue(), language);
}
} // namespace GuideContent

namespace NextSteps {
inline QStringList items(GuideTopic topic, AppLanguage language)
{
    return items(topic.rawValue(), language);
}
} // namespace NextSteps

} // namespace sorvid

/// Hashes as the raw value does.
template <>
struct std::hash<sorvid::GuideTopic> {
    std::size_t operator()(sorvid::GuideTopic topic) const noexcept
    {
        return std::hash<std::string_view>{}(topic.rawValue());
    }
};
