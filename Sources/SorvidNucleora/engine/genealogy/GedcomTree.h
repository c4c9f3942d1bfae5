#pragma once
// GedcomTree: the imported family tree, held as individuals and families keyed by their record
// identifiers. The GEDCOM reader fills it tolerantly: what it does not understand is skipped, so it never
// fails on content. Only names, sex, birth and death years and the child and partner links are kept.
// Links are plain identifiers; a link to a record that does not exist reads as absent everywhere.
// An immutable value once built: every query is a pure function and may run on any thread.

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

    /// The GEDCOM reader. Never fails.
    static GedcomTree parse(const QString& text);
    /// The year of a GEDCOM date value: the last run of exactly four digits. "BET 1840 AND 1850" gives 1850.
    static std::optional<int> year(const QString& dateValue);
    /// Reads the file and chooses the reader: Gramps XML (plain or gzip) when it is one, else GEDCOM as
    /// UTF-8, or Latin-1 when it is no valid UTF-8. Throws the read error or the Gramps reader's error.
    static GedcomTree load(const std::filesystem::path& file);
    /// The same for bytes already read.
    static GedcomTree fromBytes(const QByteArray& bytes);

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
