#pragma once
// GedcomTree: the imported family tree, held as individuals and families keyed by their record
// identifiers. The GEDCOM reader fills it tolerantly: what it does not understand is skipped, so it only
// fails on a tree beyond TreeLimits. Only names, sex, birth and death years and the child and partner links are kept.
// Links are plain identifiers; a link to a record that does not exist reads as absent everywhere.
// An immutable value once built: every query is a pure function and may run on any thread.

#include "platform/tasks/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string_view>

namespace sorvid {

/// A person's sex, shared by the person profiles and the tree. Raw texts "unknown", "male", "female".
enum class PersonSex { unknown, male, female };
QString rawText(PersonSex sex);
PersonSex personSexFromRaw(const QString& raw);

/// The bounds of reading one family tree, checked before what they bound is allocated. The readers, the
/// stored tree's load and the import all take these, so that a tree that imports also loads again.
struct TreeLimits {
    /// Largest tree file read, compressed or not. A GEDCOM file of 300,000 people is some 100 MB.
    std::int64_t largestFileBytes = std::int64_t(128) << 20;
    /// Largest Gramps XML after inflating; it is read as it inflates, never held whole.
    std::int64_t largestInflatedBytes = std::int64_t(512) << 20;
    /// Most people, families, events and links between them kept, together: some 100,000 people with
    /// their events and families, and at most some 350 MB in memory.
    std::int64_t largestEntries = 1'000'000;
    /// Deepest nesting of Gramps XML elements; the format's own go less than ten deep.
    int largestDepth = 64;
    /// Most Gramps XML elements read.
    std::int64_t largestElements = 10'000'000;
    /// Longest single piece of Gramps XML: a text, a tag with its attributes, a comment. The XML reader holds
    /// a piece whole (in UTF-16, twice its bytes) until it ends; the longest note of a tree is some kilobytes.
    std::int64_t largestTokenBytes = std::int64_t(16) << 20;
};

class GedcomTree {
public:
    struct Individual {
        /// For GEDCOM the cross-reference identifier with its "@" marks (@I12@); for Gramps the handle.
        QString id;
        QString name;
        PersonSex sex = PersonSex::unknown;
        std::optional<int> birthYear;
        std::optional<int> deathYear;
        QStringList childOf; // families in which the person is a child, in file order
        QStringList spouseIn; // families in which the person is a partner, in file order
        /// The name, and "(birth–death)" when a year is known: "Anna Weber (1850–1920)".
        QString label() const;
        bool operator==(const Individual&) const = default;
    };
    struct Family {
        std::optional<QString> husband;
        std::optional<QString> wife;
        QStringList children;
        bool operator==(const Family&) const = default;
    };
    /// The relationship of two individuals through their nearest common ancestors.
    struct Relationship {
        int generationsA = 0; // from the first person up to the ancestor whose generations are taken
        int generationsB = 0;
        bool isHalf = false; // both counts at least 1 and exactly one nearest common ancestor
        QStringList commonAncestors; // all nearest ones, in code-point order; never empty
        bool operator==(const Relationship&) const = default;
    };
    struct LineCarriers {
        QString founder;
        QStringList carriers;
    };

    QHash<QString, Individual> individuals;
    QHash<QString, Family> families;

    /// The GEDCOM reader. Throws FileStreamingError::invalidFormat only for a tree of more entries than
    /// the limits allow.
    static GedcomTree parse(const QString& text, const TreeLimits& limits = {});
    /// The year of a GEDCOM date value: the last run of exactly four digits. "BET 1840 AND 1850" gives 1850.
    static std::optional<int> year(const QString& dateValue);
    /// Reads the file and chooses the reader: Gramps XML (plain or gzip) when it is one, else GEDCOM as
    /// UTF-8, or Latin-1 when it is no valid UTF-8. Throws the read error (a file above the limits is
    /// FileStreamingError::invalidFormat) or the readers' error.
    static GedcomTree load(const std::filesystem::path& file, const TreeLimits& limits = {});
    /// The same for bytes already read.
    static GedcomTree fromBytes(const QByteArray& bytes, const TreeLimits& limits = {});
    /// The error of a tree with more entries than limits allow.
    static Error tooManyEntries(const TreeLimits& limits);

    /// Fathers and mothers of every family the person is a child in, in order; duplicates kept.
    QStringList parents(const QString& id) const;
    std::optional<QString> father(const QString& id) const;
    std::optional<QString> mother(const QString& id) const;
    /// The children of every family the person is a partner in, in order; duplicates kept.
    QStringList children(const QString& id) const;
    /// The person with 0 and every ancestor with its smallest number of generations. Ends on cycles.
    QHash<QString, int> ancestors(const QString& id) const;

    /// None for the same identifier twice or when the two share no ancestor.
    std::optional<Relationship> relationship(const QString& a, const QString& b) const;
    /// The founder of the Y line (paternal) or mitochondrial line and the others who carry it.
    LineCarriers lineCarriers(const QString& id, bool paternal) const;
};

} // namespace sorvid
