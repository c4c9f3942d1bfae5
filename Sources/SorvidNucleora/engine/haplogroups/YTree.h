#pragma once
// YTree: a Y phylogeny (or any tree placed like one) as flat parallel arrays. Node indices are 0-based;
// node i's parent is -1 for a root or an index below i, which YTreeBuilder enforces, so that walks up the
// tree always end and never leave the arrays. SNP names are upper case and interned once per tree: each
// node holds a sorted list of name ids, and an inverted index gives the nodes that hold a name.
//
// A YTree is an immutable value. Copies share one read-only storage, so a 67,000-branch tree is copied
// for free and read from any thread.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

/// An age in years before present with its interval.
/// The source name of a tree read from a YFull document (YTree::sourceName).
inline const QString yfullTreeSource = QStringLiteral("YFull");

struct YAge {
    std::int64_t years = 0;
    std::int64_t low = 0;
    std::int64_t high = 0;

    bool operator==(const YAge&) const = default;
};

/// One node of a haplogroup path: its index, name, how many of the sample's derived names its set holds,
/// and the size of its set.
struct YPathStep {
    std::ptrdiff_t index = 0;
    QString name;
    std::int64_t hits = 0;
    std::int64_t total = 0;

    std::ptrdiff_t id() const { return index; }
    bool operator==(const YPathStep&) const = default;
};

class YTree {
public:
    /// A tree without nodes.
    YTree();

    std::ptrdiff_t count() const;
    bool isEmpty() const { return count() == 0; }
    const QString& sourceName() const;

    /// Per node, 0 <= i < count().
    const QString& name(std::ptrdiff_t i) const;
    std::ptrdiff_t parent(std::ptrdiff_t i) const;
    int depth(std::ptrdiff_t i) const;
    const std::optional<YAge>& formed(std::ptrdiff_t i) const;
    const std::optional<YAge>& tmrca(std::ptrdiff_t i) const;

    /// The node's SNP set: its size, and its names (upper case, in no meaningful order).
    std::int64_t snpCount(std::ptrdiff_t i) const;
    std::vector<std::string_view> snps(std::ptrdiff_t i) const;
    bool holds(std::ptrdiff_t i, std::string_view upperName) const;

    /// The nodes whose set holds the upper-case name, ascending; empty when none does.
    std::span<const std::int32_t> nodesHolding(std::string_view upperName) const;

    /// The indices from the root down to and including node; empty for a negative index.
    std::vector<std::ptrdiff_t> path(std::ptrdiff_t to) const;

    /// A node by its name (case-insensitive, blanks around the query ignored), else by the SNP named after
    /// the first "-" of the query (R-M269 finds the first node holding M269).
    std::optional<std::ptrdiff_t> node(const QString& named) const;

    /// The deepest node on both root paths; 0 when they share none or either index is negative.
    std::ptrdiff_t commonAncestor(std::ptrdiff_t a, std::ptrdiff_t b) const;

    /// The embedded backbone of the major branches, built once on first use.
    static const YTree& backbone();

    /// The most JSON values a YFull document may hold. Today's tree of some 15 MB holds well under a million;
    /// the walk keeps some 28 bytes a value, so a document of tiny values ("0,") past this bound would
    /// ask for gigabytes before its shape could be judged.
    static constexpr std::int64_t largestYFullValues = 8'000'000;

    /// A YFull tree JSON document. Throws FileStreamingError::invalidFormat ("Unerwartetes Format des
    /// YFull-Baums.", "Der YFull-Baum ist leer oder unvollständig.", "Mehr als N Werte in einem
    /// JSON-Dokument." past largestValues, or the JSON reader's message).
    static YTree yfull(const QByteArray& bytes, std::int64_t largestValues = largestYFullValues);

    /// A backbone text: one node a line, fields name, parent index and space-separated SNP names, separated
    /// by tabs. Lines with fewer than three fields are skipped; a parent that is empty or no number makes a
    /// root. Throws FileStreamingError::invalidFormat when a parent is not below its own node's index.
    static YTree fromBackboneText(const QString& text, const QString& sourceName);

    /// The committed list of backbone branches: "#" lines are comments; fields name, the name of the parent
    /// (listed earlier; empty for a root) and the SNP the branch is named after (may be empty). Throws
    /// FileStreamingError::invalidFormat for a parent that is not listed before its child.
    static YTree fromBranchList(const QString& list, const QString& sourceName);

    /// One line of a backbone text, ending in a line feed. Tabs and line breaks inside the name or an SNP
    /// name become spaces (an SNP name is split at them), so that no field can shift the lines after it.
    static QString backboneLine(const QString& name, std::ptrdiff_t parent, const QStringList& snps);

    /// The shared arrays; defined only for the tree's own code.
    struct Storage;

private:
    friend class YTreeBuilder;
    explicit YTree(std::shared_ptr<const Storage> storage);
    std::shared_ptr<const Storage> m_storage;
};

/// Builds a YTree node by node in index order. Not thread-safe; used by the tree readers.
class YTreeBuilder {
public:
    YTreeBuilder();
    ~YTreeBuilder();
    YTreeBuilder(const YTreeBuilder&) = delete;
    YTreeBuilder& operator=(const YTreeBuilder&) = delete;

    std::ptrdiff_t count() const;

    /// Appends node count() with its parent (-1 or an earlier node; anything else throws
    /// FileStreamingError::invalidFormat) and no SNP names yet.
    std::ptrdiff_t addNode(const QString& name, std::ptrdiff_t parent, std::optional<YAge> formed = std::nullopt,
                           std::optional<YAge> tmrca = std::nullopt);
    /// Adds an upper-case SNP name to the last node's set; an empty name or a repeat is ignored.
    void addSNP(std::string_view upperName);

    /// The finished tree, with depths by the depth rule. The builder is empty afterwards.
    YTree build(const QString& sourceName);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace sorvid
