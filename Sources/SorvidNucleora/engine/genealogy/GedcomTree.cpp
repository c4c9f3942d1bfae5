#include "engine/genealogy/GedcomTree.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/genealogy/GrampsXMLReader.h"
#include "platform/files/AtomicFile.h"

#include <QQueue>
#include <QSet>

#include <algorithm>

namespace sorvid {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlank(line[start])) {
        ++start;
    }
    while (end > start && isBlank(line[end - 1])) {
        --end;
    }
    return line.mid(start, end - start);
}

// A GEDCOM line: level, tag (or cross-reference) and the rest, as the reader splits it.
struct Line {
    QStringView first;
    QStringView second;
    std::optional<QStringView> third;
};

std::optional<Line> split(QStringView line)
{
    const QLatin1Char space(' ');
    qsizetype at = 0;
    const auto skipSpaces = [&] {
        while (at < line.size() && line[at] == space) {
            ++at;
        }
    };
    const auto word = [&] {
        const qsizetype start = at;
        while (at < line.size() && line[at] != space) {
            ++at;
        }
        return line.mid(start, at - start);
    };
    skipSpaces();
    Line out;
    out.first = word();
    skipSpaces();
    if (at >= line.size()) {
        return std::nullopt;
    }
    out.second = word();
    if (at < line.size()) {
        out.third = line.mid(at + 1); // after the single space that ends the second field
    }
    return out;
}

std::optional<int> level(QStringView field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

Error fileTooLarge(const TreeLimits& limits)
{
    return FileStreamingError::invalidFormat(
        QStringLiteral("The family tree file is larger than %1 MB; it is not read.")
            .arg(limits.largestFileBytes >> 20));
}

QString cleanName(QStringView value)
{
    QString withoutSlashes = value.toString();
    withoutSlashes.remove(QLatin1Char('/'));
    return withoutSlashes.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

} // namespace

QString rawText(PersonSex sex)
{
    switch (sex) {
    case PersonSex::male: return QStringLiteral("male");
    case PersonSex::female: return QStringLiteral("female");
    case PersonSex::unknown: break;
    }
    return QStringLiteral("unknown");
}

PersonSex personSexFromRaw(const QString& raw)
{
    if (raw == QLatin1String("male")) {
        return PersonSex::male;
    }
    if (raw == QLatin1String("female")) {
        return PersonSex::female;
    }
    return PersonSex::unknown;
}

QString GedcomTree::Individual::label() const
{
    if (!birthYear && !deathYear) {
        return name;
    }
    return name + QStringLiteral(" (") + (birthYear ? QString::number(*birthYear) : QString()) + QChar(0x2013)
         + (deathYear ? QString::number(*deathYear) : QString()) + QLatin1Char(')');
}

std::optional<int> GedcomTree::year(const QString& dateValue)
{
    std::optional<int> last;
    qsizetype at = 0;
    while (at < dateValue.size()) {
        if (!dateValue[at].isNumber()) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < dateValue.size() && dateValue[at].isNumber()) {
            ++at;
        }
        if (at - start == 4) {
            bool ok = false;
            const int value = QStringView(dateValue).mid(start, 4).toInt(&ok);
            if (ok) {
                last = value;
            }
        }
    }
    return last;
}

Error GedcomTree::tooManyEntries(const TreeLimits& limits)
{
    return FileStreamingError::invalidFormat(
        QStringLiteral("The family tree holds more than %1 people, families, events and links; it is not read.")
            .arg(limits.largestEntries));
}

GedcomTree GedcomTree::parse(const QString& text, const TreeLimits& limits)
{
    GedcomTree tree;
    std::int64_t entries = 0;
    // Counted before each person, family or link is kept, so that a hostile file stops at the bound.
    const auto take = [&] {
        if (++entries > limits.largestEntries)
            throw tooManyEntries(limits);
    };
    std::optional<Individual> person;
    std::optional<std::pair<QString, Family>> family;
    std::optional<QString> lastTopTag;
    const auto close = [&] {
        if (person) {
            const QString id = person->id;
            tree.individuals.insert(id, std::move(*person));
            person.reset();
        }
        if (family) {
            tree.families.insert(family->first, std::move(family->second));
            family.reset();
        }
        lastTopTag.reset();
    };

    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at <= size; ++at) {
        if (at < size && !isLineBreak(text[at])) {
            continue;
        }
        const QStringView line = trimmed(QStringView(text).mid(start, at - start));
        start = at + 1;
        if (line.isEmpty()) {
            continue;
        }
        const auto fields = split(line);
        if (!fields) {
            continue;
        }
        const auto lineLevel = level(fields->first);
        if (!lineLevel) {
            continue;
        }
        if (*lineLevel == 0) {
            close();
            if (fields->third && fields->second.startsWith(QLatin1Char('@'))) {
                if (*fields->third == QLatin1String("INDI")) {
                    take();
                    person = Individual{fields->second.toString(), {}, PersonSex::unknown, {}, {}, {}, {}};
                } else if (*fields->third == QLatin1String("FAM")) {
                    take();
                    family = std::pair<QString, Family>(fields->second.toString(), Family{});
                }
            }
            continue;
        }
        const QStringView tag = fields->second;
        const QStringView value = fields->third.value_or(QStringView());
        if (*lineLevel == 1) {
            lastTopTag = tag.toString();
        }
        if (person) {
            if (*lineLevel == 1 && tag == QLatin1String("NAME")) {
                if (person->name.isEmpty()) {
                    person->name = cleanName(value);
                }
            } else if (*lineLevel == 1 && tag == QLatin1String("SEX")) {
                person->sex = value.startsWith(QLatin1Char('M')) ? PersonSex::male
                            : value.startsWith(QLatin1Char('F')) ? PersonSex::female
                                                                 : PersonSex::unknown;
            } else if (*lineLevel == 1 && tag == QLatin1String("FAMC")) {
                take();
                person->childOf.append(value.toString());
            } else if (*lineLevel == 1 && tag == QLatin1String("FAMS")) {
                take();
                person->spouseIn.append(value.toString());
            } else if (*lineLevel == 2 && tag == QLatin1String("DATE") && lastTopTag) {
                if (*lastTopTag == QLatin1String("BIRT")) {
                    person->birthYear = year(value.toString());
                } else if (*lastTopTag == QLatin1String("DEAT")) {
                    person->deathYear = year(value.toString());
                }
            }
        } else if (family && *lineLevel == 1) {
            if (tag == QLatin1String("HUSB")) {
                family->second.husband = value.toString();
            } else if (tag == QLatin1String("WIFE")) {
                family->second.wife = value.toString();
            } else if (tag == QLatin1String("CHIL")) {
                take();
                family->second.children.append(value.toString());
            }
        }
    }
    close();
    return tree;
}

GedcomTree GedcomTree::fromBytes(const QByteArray& bytes, const TreeLimits& limits)
{
    if (std::int64_t(bytes.size()) > limits.largestFileBytes) {
        throw fileTooLarge(limits);
    }
    if (GrampsXMLReader::isGramps(bytes)) {
        return GrampsXMLReader::parse(bytes, limits);
    }
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    return parse(bytetext::isUtf8(view) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes), limits);
}

GedcomTree GedcomTree::load(const std::filesystem::path& file, const TreeLimits& limits)
{
    const auto bytes = readWholeFile(file, limits.largestFileBytes);
    if (!bytes) {
        throw FileStreamingError::fileNotFound();
    }
    return fromBytes(*bytes, limits);
}

QStringList GedcomTree::parents(const QString& id) const
{
    QStringList out;
    const auto person = individuals.constFind(id);
    if (person == individuals.cend()) {
        return out;
    }
    for (const QString& familyId : person->childOf) {
        const auto found = families.constFind(familyId);
        if (found == families.cend()) {
            continue;
        }
        if (found->husband) {
            out.append(*found->husband);
        }
        if (found->wife) {
            out.append(*found->wife);
        }
    }
    return out;
}

std::optional<QString> GedcomTree::father(const QString& id) const
{
    const auto person = individuals.constFind(id);
    if (person != individuals.cend()) {
        for (const QString& familyId : person->childOf) {
            const auto found = families.constFind(familyId);
            if (found != families.cend() && found->husband) {
                return found->husband;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> GedcomTree::mother(const QString& id) const
{
    const auto person = individuals.constFind(id);
    if (person != individuals.cend()) {
        for (const QString& familyId : person->childOf) {
            const auto found = families.constFind(familyId);
            if (found != families.cend() && found->wife) {
                return found->wife;
            }
        }
    }
    return std::nullopt;
}

QStringList GedcomTree::children(const QString& id) const
{
    QStringList out;
    const auto person = individuals.constFind(id);
    if (person == individuals.cend()) {
        return out;
    }
    for (const QString& familyId : person->spouseIn) {
        const auto found = families.constFind(familyId);
        if (found != families.cend()) {
            out.append(found->children);
        }
    }
    return out;
}

QHash<QString, int> GedcomTree::ancestors(const QString& id) const
{
    QHash<QString, int> result{{id, 0}};
    QQueue<QString> queue;
    queue.enqueue(id);
    while (!queue.isEmpty()) {
        const QString entry = queue.dequeue();
        const int generation = result.value(entry);
        for (const QString& parent : parents(entry)) {
            if (!result.contains(parent)) {
                result.insert(parent, generation + 1);
                queue.enqueue(parent);
            }
        }
    }
    return result;
}

std::optional<GedcomTree::Relationship> GedcomTree::relationship(const QString& a, const QString& b) const
{
    if (a == b) {
        return std::nullopt;
    }
    const auto ancestorsA = ancestors(a);
    const auto ancestorsB = ancestors(b);
    std::optional<int> best;
    QStringList nearest;
    for (auto it = ancestorsA.cbegin(); it != ancestorsA.cend(); ++it) {
        const auto other = ancestorsB.constFind(it.key());
        if (other == ancestorsB.cend()) {
            continue;
        }
        const int distance = it.value() + other.value();
        if (!best || distance < *best) {
            best = distance;
            nearest = {it.key()};
        } else if (distance == *best) {
            nearest.append(it.key());
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // Plain code-point order, so that the choice never depends on hash order.
    std::sort(nearest.begin(), nearest.end(), [](const QString& x, const QString& y) { return x < y; });
    Relationship out;
    out.generationsA = ancestorsA.value(nearest.front());
    out.generationsB = ancestorsB.value(nearest.front());
    out.isHalf = out.generationsA >= 1 && out.generationsB >= 1 && nearest.size() == 1;
    out.commonAncestors = nearest;
    return out;
}

GedcomTree::LineCarriers GedcomTree::lineCarriers(const QString& id, bool paternal) const
{
    const PersonSex lineSex = paternal ? PersonSex::male : PersonSex::female;
    QString founder = id;
    QSet<QString> walked{id};
    while (true) {
        const auto next = paternal ? father(founder) : mother(founder);
        if (!next || walked.contains(*next)) {
            break;
        }
        walked.insert(*next);
        founder = *next;
    }
    LineCarriers out{founder, {}};
    QQueue<QString> queue;
    queue.enqueue(founder);
    QSet<QString> visited;
    while (!queue.isEmpty()) {
        const QString entry = queue.dequeue();
        if (visited.contains(entry)) {
            continue;
        }
        visited.insert(entry);
        if (entry != id) {
            out.carriers.append(entry);
        }
        const auto person = individuals.constFind(entry);
        const PersonSex sex = person == individuals.cend() ? PersonSex::unknown : person->sex;
        if (sex != lineSex) {
            continue;
        }
        for (const QString& child : children(entry)) {
            if (paternal) {
                const auto record = individuals.constFind(child);
                if (record == individuals.cend() || record->sex != PersonSex::male) {
                    continue;
                }
            }
            queue.enqueue(child);
        }
    }
    return out;
}

} // namespace sorvid
