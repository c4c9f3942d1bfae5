#include "state/multicomparison/SelectionRules.h"

#include "engine/intake/CompareCategory.h"
#include "platform/text/TextUtil.h"

#include <algorithm>

namespace sorvid::SelectionRules {

namespace {

QString ownerKey(const DNAFileSummary& file)
{
    return file.owner.trimmed().toLower();
}

} // namespace

bool plainLess(const QString& a, const QString& b)
{
    return naturalLess(a, b);
}

std::vector<DNAFileSummary> candidates(const std::vector<DNAFileSummary>& files)
{
    std::vector<DNAFileSummary> out;
    for (const DNAFileSummary& file : files)
        if (const auto category = CompareCategory::of(file); category && *category == CompareCategory::autosomal)
            out.push_back(file);
    std::stable_sort(out.begin(), out.end(), [](const DNAFileSummary& x, const DNAFileSummary& y) {
        if (plainLess(x.owner, y.owner))
            return true;
        if (plainLess(y.owner, x.owner))
            return false;
        return plainLess(x.name, y.name);
    });
    return out;
}

std::optional<GenomeBuild> build(const DNAFileSummary& file, const BuildChoices& choices)
{
    if (const auto it = choices.find(file.id); it != choices.end())
        return it->second;
    return GenomeBuilds::from(file.provenance.referenceBuild);
}

std::vector<DNAFileSummary> chosen(const std::vector<DNAFileSummary>& candidates, const FileSet& selected)
{
    std::vector<DNAFileSummary> out;
    for (const DNAFileSummary& file : candidates)
        if (selected.count(file.id))
            out.push_back(file);
    return out;
}

bool ready(const std::vector<DNAFileSummary>& chosen, const BuildChoices& choices)
{
    return chosen.size() >= 2 && std::all_of(chosen.begin(), chosen.end(), [&](const auto& file) {
               return build(file, choices).has_value();
           });
}

FileSet tick(const FileSet& selected, const std::vector<DNAFileSummary>& candidates, const DNAFileSummary& file,
             bool on)
{
    FileSet out = selected;
    if (!on) {
        out.erase(file.id);
        return out;
    }
    if (const QString key = ownerKey(file); !key.isEmpty())
        for (const DNAFileSummary& other : candidates)
            if (ownerKey(other) == key)
                out.erase(other.id);
    out.insert(file.id);
    return out;
}

std::vector<MultiParticipant> participants(const std::vector<DNAFileSummary>& chosen, const BuildChoices& choices)
{
    std::vector<MultiParticipant> out;
    for (const DNAFileSummary& file : chosen)
        if (const auto b = build(file, choices))
            out.push_back({file, *b});
    return out;
}

QString label(const DNAFileSummary& file)
{
    return file.owner.isEmpty() ? file.name : file.owner + QStringLiteral(" \u00B7 ") + file.name;
}

std::optional<MultiParticipant> participant(const std::vector<DNAFileSummary>& candidates,
                                            const std::optional<std::filesystem::path>& id)
{
    if (!id)
        return std::nullopt;
    for (const DNAFileSummary& file : candidates)
        if (file.id == *id)
            return MultiParticipant{file,
                                    GenomeBuilds::from(file.provenance.referenceBuild).value_or(GenomeBuild::grch37)};
    return std::nullopt;
}

std::vector<DNAFileSummary> parentList(const std::vector<DNAFileSummary>& candidates,
                                       const std::optional<std::filesystem::path>& child)
{
    const auto childParticipant = participant(candidates, child);
    std::vector<DNAFileSummary> out;
    for (const DNAFileSummary& file : candidates) {
        if (child && file.id == *child)
            continue;
        if (childParticipant && file.owner == childParticipant->file.owner)
            continue;
        out.push_back(file);
    }
    return out;
}

std::vector<DNAFileSummary> matchList(const std::vector<DNAFileSummary>& candidates,
                                      const std::optional<std::filesystem::path>& child,
                                      const std::optional<std::filesystem::path>& parent)
{
    std::vector<DNAFileSummary> out;
    for (const DNAFileSummary& file : candidates)
        if ((!child || file.id != *child) && (!parent || file.id != *parent))
            out.push_back(file);
    return out;
}

std::vector<MultiParticipant> matchParticipants(const std::vector<DNAFileSummary>& candidates, const FileSet& ticked,
                                                const std::optional<std::filesystem::path>& child,
                                                const std::optional<std::filesystem::path>& parent)
{
    std::vector<MultiParticipant> out;
    for (const auto& id : ticked) {
        if ((child && id == *child) || (parent && id == *parent))
            continue;
        if (auto p = participant(candidates, id))
            out.push_back(std::move(*p));
    }
    std::stable_sort(out.begin(), out.end(), [](const MultiParticipant& x, const MultiParticipant& y) {
        return plainLess(personName(x.file), personName(y.file));
    });
    return out;
}

} // namespace sorvid::SelectionRules
