// The builders of a YTree: the YFull JSON document, the backbone text and the committed branch list.

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/JsonScanner.h"
#include "engine/haplogroups/JsonTape.h"
#include "engine/haplogroups/YTree.h"
#include "platform/text/Numbers.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvid {

namespace {

// A YFull release with fewer nodes than this is a failed or cut download, not a tree.
constexpr std::ptrdiff_t minimumYFullNodes = 101;

// Ages are years before present; a JSON number beyond this is no age and is never cast.
constexpr double largestAge = 1e12;

const QString yAdam = QStringLiteral("Y-Adam");

void addUpper(YTreeBuilder& builder, QStringView name)
{
    const QByteArray upper = name.toString().toUpper().toUtf8();
    builder.addSNP(std::string_view(upper.constData(), std::size_t(upper.size())));
}

/// A whole number within the age range; nullopt for anything else (texts such as "-", fractions, NaN).
std::optional<std::int64_t> wholeNumber(const JsonTape& tape, std::optional<std::uint32_t> value)
{
    if (!value || tape.type(*value) != JsonTape::Type::number)
        return std::nullopt;
    const double number = tape.number(*value);
    if (!std::isfinite(number) || std::fabs(number) > largestAge || std::trunc(number) != number)
        return std::nullopt;
    return std::int64_t(number);
}

std::optional<YAge> age(const JsonTape& tape, std::uint32_t node, const std::string& key)
{
    const auto years = wholeNumber(tape, tape.member(node, key));
    if (!years || *years < 1)
        return std::nullopt;
    const auto low = wholeNumber(tape, tape.member(node, key + "lowage"));
    const auto high = wholeNumber(tape, tape.member(node, key + "highage"));
    return YAge{*years, low.value_or(*years), high.value_or(*years)};
}

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t';
}

void addYFullName(YTreeBuilder& builder, std::string_view name)
{
    while (!name.empty() && isAsciiBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isAsciiBlank(name.back()))
        name.remove_suffix(1);
    if (name.empty())
        return;
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        addUpper(builder, QString::fromUtf8(name.data(), qsizetype(name.size())));
        return;
    }
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    builder.addSNP(upper);
}

void addYFullSNPs(YTreeBuilder& builder, std::string_view text)
{
    // ", " separates the entries; "/" separates the names of one SNP. A bare comma separates nothing.
    while (true) {
        const std::size_t comma = text.find(", ");
        const std::string_view entry = text.substr(0, comma);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= entry.size(); ++i)
            if (i == entry.size() || entry[i] == '/') {
                addYFullName(builder, entry.substr(start, i - start));
                start = i + 1;
            }
        if (comma == std::string_view::npos)
            return;
        text.remove_prefix(comma + 2);
    }
}

} // namespace

YTree YTree::yfull(const QByteArray& bytes, std::int64_t largestValues)
{
    const std::string_view document(bytes.constData(), std::size_t(bytes.size()));
    requireJsonValues(document, largestValues);
    const JsonTape tape(document);
    if (tape.type(JsonTape::root) != JsonTape::Type::object)
        throw FileStreamingError::invalidFormat(QStringLiteral("Unerwartetes Format des YFull-Baums."));

    YTreeBuilder builder;
    // Preorder with an explicit stack, so the depth of the tree costs no call stack.
    std::vector<std::pair<std::uint32_t, std::ptrdiff_t>> stack{{JsonTape::root, -1}};
    const std::string formedKey = "formed";
    const std::string tmrcaKey = "tmrca";
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        const auto id = tape.member(node, "id");
        QString name = yAdam;
        if (id && tape.type(*id) == JsonTape::Type::string) {
            const std::string text = tape.text(*id);
            if (!text.empty())
                name = QString::fromStdString(text);
        }
        const std::ptrdiff_t index =
            builder.addNode(name, parent, age(tape, node, formedKey), age(tape, node, tmrcaKey));
        const auto snps = tape.member(node, "snps");
        if (snps && tape.type(*snps) == JsonTape::Type::string)
            addYFullSNPs(builder, tape.text(*snps));

        const auto children = tape.member(node, "children");
        if (!children || tape.type(*children) != JsonTape::Type::array)
            continue;
        const std::uint32_t count = tape.size(*children);
        bool allObjects = true;
        for (std::uint32_t k = 0; k < count && allObjects; ++k)
            allObjects = tape.type(tape.element(*children, k)) == JsonTape::Type::object;
        if (!allObjects)
            continue;
        for (std::uint32_t k = count; k > 0; --k)
            stack.emplace_back(tape.element(*children, k - 1), index);
    }
    if (builder.count() < minimumYFullNodes)
        throw FileStreamingError::invalidFormat(QStringLiteral("Der YFull-Baum ist leer oder unvollständig."));
    return builder.build(yfullTreeSource);
}

YTree YTree::fromBackboneText(const QString& text, const QString& sourceName)
{
    YTreeBuilder builder;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3)
            continue;
        const QByteArray parentText = fields[1].toUtf8();
        const auto parent = parseInt64(std::string_view(parentText.constData(), std::size_t(parentText.size())));
        // Out-of-range parents are refused by the builder rather than trusted; -1 stands for a root.
        const bool usable = parent && *parent >= -1 && *parent < std::numeric_limits<std::int32_t>::max();
        builder.addNode(fields[0].toString(), usable ? std::ptrdiff_t(*parent) : (parent ? -2 : -1));
        for (QStringView snp : fields[2].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addUpper(builder, snp);
    }
    return builder.build(sourceName);
}

namespace {

QString withoutSeparators(QString field)
{
    for (QChar& c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0B)
            || c == QChar(0x0C) || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    return field;
}

} // namespace

YTree YTree::fromBranchList(const QString& list, const QString& sourceName)
{
    YTreeBuilder builder;
    QHash<QString, std::ptrdiff_t> indexByName;
    // Lines end at LF, CR LF or a CR alone.
    QString lines = list;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QStringView line : QStringView(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.front() == QLatin1Char('#'))
            continue;
        const auto fields = line.split(QLatin1Char('\t'));
        const QString parentName = fields.size() > 1 ? fields[1].toString() : QString();
        std::ptrdiff_t parent = -1;
        if (!parentName.isEmpty()) {
            const auto found = indexByName.constFind(parentName);
            if (found == indexByName.constEnd())
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("Der Elternzweig %1 steht nicht vor seinem Kind.").arg(parentName));
            parent = *found;
        }
        const QString name = fields[0].toString();
        indexByName.insert(name, builder.addNode(name, parent));
        if (fields.size() > 2)
            for (QStringView snp : fields[2].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                addUpper(builder, snp);
    }
    return builder.build(sourceName);
}

QString YTree::backboneLine(const QString& name, std::ptrdiff_t parent, const QStringList& snps)
{
    QStringList cleaned;
    for (const QString& snp : snps)
        for (const QString& part : withoutSeparators(snp).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            cleaned.append(part);
    return withoutSeparators(name) + QLatin1Char('\t') + QString::number(parent) + QLatin1Char('\t')
         + cleaned.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

namespace {

// The build embeds the backbone as two resources: the text with up to 42 SNP names a branch that it
// generates from the published YFull tree (empty when that tree was not at hand), and the committed list
// of branches with the SNP each is named after, which stands in for it.
const QString generatedBackbone = QStringLiteral(":/haplogroups/y-backbone.txt");
const QString branchList = QStringLiteral(":/haplogroups/backbone.tsv");

std::optional<QString> resourceText(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

YTree loadBackbone()
{
    const QString source = QStringLiteral("backbone");
    try {
        if (const auto text = resourceText(generatedBackbone); text && !text->trimmed().isEmpty())
            return YTree::fromBackboneText(*text, source);
        if (const auto list = resourceText(branchList))
            return YTree::fromBranchList(*list, source);
        qWarning("The Y backbone resources are missing; the backbone has no branches.");
    } catch (const FileStreamingError& error) {
        qWarning("The Y backbone resource is damaged: %s", qUtf8Printable(error.description()));
    }
    return YTree();
}

} // namespace

const YTree& YTree::backbone()
{
    static const YTree tree = loadBackbone();
    return tree;
}

} // namespace sorvid
