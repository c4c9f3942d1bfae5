#pragma once
// What the multi-comparison and phasing windows offer and pass on: the files that can take part, the
// build each is read in, the ticking rule of one file per person and the lists of the phasing pickers.
// Plain functions over the window's fixed file list; files are named by their id (path).

#include "engine/multicomparison/MultiComparison.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace sorvid::SelectionRules {

using FileSet = std::set<std::filesystem::path>;
using BuildChoices = std::map<std::filesystem::path, GenomeBuild>;

/// The order of names in the window's language (naturalCompare).
bool plainLess(const QString& a, const QString& b);

/// The autosomal files, sorted stably by owner, then name, in that order.
std::vector<DNAFileSummary> candidates(const std::vector<DNAFileSummary>& files);

/// The build a file is read in: the user's choice, else its provenance's; none when neither says.
std::optional<GenomeBuild> build(const DNAFileSummary& file, const BuildChoices& choices);

/// The ticked candidates, in candidate order.
std::vector<DNAFileSummary> chosen(const std::vector<DNAFileSummary>& candidates, const FileSet& selected);

/// At least two files chosen, each with a build.
bool ready(const std::vector<DNAFileSummary>& chosen, const BuildChoices& choices);

/// The selection after ticking (on) or unticking file: ticking drops every other file of the same owner
/// (trimmed, without regard to case); files without an owner drop nothing.
FileSet tick(const FileSet& selected, const std::vector<DNAFileSummary>& candidates, const DNAFileSummary& file,
             bool on);

/// The participants of a multi-comparison: the chosen files that have a build, in candidate order.
std::vector<MultiParticipant> participants(const std::vector<DNAFileSummary>& chosen, const BuildChoices& choices);

/// "owner · name", or the name alone without an owner.
QString label(const DNAFileSummary& file);

/// The phasing participant of a file id: its provenance build, GRCh37 when it names none.
std::optional<MultiParticipant> participant(const std::vector<DNAFileSummary>& candidates,
                                            const std::optional<std::filesystem::path>& id);

/// The parent picker: the candidates without the child and without every file of the child's owner.
std::vector<DNAFileSummary> parentList(const std::vector<DNAFileSummary>& candidates,
                                       const std::optional<std::filesystem::path>& child);

/// The match list: the candidates without the child's and the parent's file.
std::vector<DNAFileSummary> matchList(const std::vector<DNAFileSummary>& candidates,
                                      const std::optional<std::filesystem::path>& child,
                                      const std::optional<std::filesystem::path>& parent);

/// The ticked matches that are neither child nor parent, as participants sorted by person name.
std::vector<MultiParticipant> matchParticipants(const std::vector<DNAFileSummary>& candidates, const FileSet& ticked,
                                                const std::optional<std::filesystem::path>& child,
                                                const std::optional<std::filesystem::path>& parent);

} // namespace sorvid::SelectionRules
