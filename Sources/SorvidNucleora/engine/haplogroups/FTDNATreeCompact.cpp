// FTDNATree::compactTSV: the public haplotree JSON document reduced to the compact text. The document (the
// Y tree is some 130 MB) is walked token by token; each node is reduced to its finished line, apart from the
// parent's line index, as soon as it has been read, so memory grows with the compact text, not with the
// document, and the reading stops as soon as that text passes the bound it is given.

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/JsonScanner.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/FTDNATreeText.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sorvid {

namespace {

using Token = JsonScanner::Token;

// Only the testers' most frequent countries and surnames are kept per branch.
constexpr std::size_t keptCounts = 8;
// A country entry of this name says nothing about where the testers come from.
constexpr std::string_view unknownOrigin = "Unknown Origin";
// Integers beyond 2^53 cannot be told apart in a JSON number; no id or count comes near.
constexpr double largestExactInteger = 9007199254740992.0;

[[noreturn]] void unexpected(const QString& what)
{
    throw FileStreamingError::invalidFormat(QStringLiteral("The FTDNA tree has an unexpected format: %1.").arg(what));
}

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, std::size_t(end - digits));
}

/// The most frequent entries of one list, most kits first, earlier entries first among equal counts.
class TopCounts {
public:
    void clear() { m_size = 0; }

    void offer(std::string_view name, std::int64_t kits)
    {
        std::size_t at = 0;
        while (at < m_size && m_entries[at].kits >= kits)
            ++at;
        if (at >= keptCounts)
            return;
        // The free entry (or the last one, which drops out) moves into place, keeping its buffer.
        const std::size_t spare = m_size < keptCounts ? m_size++ : keptCounts - 1;
        std::rotate(m_entries.begin() + std::ptrdiff_t(at), m_entries.begin() + std::ptrdiff_t(spare),
                    m_entries.begin() + std::ptrdiff_t(spare) + 1);
        m_entries[at].name.assign(name);
        m_entries[at].kits = kits;
    }

    /// "name:count|name:count..."
    void write(std::string& out) const
    {
        for (std::size_t k = 0; k < m_size; ++k) {
            if (k > 0)
                out.push_back('|');
            out += m_entries[k].name;
            out.push_back(':');
            appendNumber(out, m_entries[k].kits);
        }
    }

private:
    struct Entry {
        std::string name;
        std::int64_t kits = 0;
    };
    std::array<Entry, keptCounts> m_entries;
    std::size_t m_size = 0;
};

/// One node as read: its identity and its finished line without the parent's index, in the arena.
struct NodeRecord {
    std::int64_t id = 0;
    std::int64_t parent = 0; ///< 0 when the document gives none
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::uint32_t nameLength = 0;
    std::uint32_t tailLength = 0;
};

/// The texts of the records, in blocks that are never moved, so that growth costs no copy of all before.
class Arena {
public:
    static constexpr std::size_t blockBytes = std::size_t(1) << 20;

    /// Stores name and tail one after the other; sets the record's place.
    void store(NodeRecord& record, std::string_view name, std::string_view tail)
    {
        const std::size_t length = name.size() + tail.size();
        if (length > std::size_t(UINT32_MAX))
            unexpected(QStringLiteral("a node is too large"));
        if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < length) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(std::max(blockBytes, length));
        }
        std::string& block = m_blocks.back();
        record.block = std::uint32_t(m_blocks.size() - 1);
        record.offset = std::uint32_t(block.size());
        record.nameLength = std::uint32_t(name.size());
        record.tailLength = std::uint32_t(tail.size());
        block += name;
        block += tail;
    }

    std::string_view name(const NodeRecord& record) const
    {
        return std::string_view(m_blocks[record.block]).substr(record.offset, record.nameLength);
    }
    std::string_view tail(const NodeRecord& record) const
    {
        return std::string_view(m_blocks[record.block]).substr(record.offset + record.nameLength, record.tailLength);
    }
    void clear() { m_blocks.clear(); }

private:
    std::vector<std::string> m_blocks;
};

// How far the reading moves on between two reports of the bytes done with.
constexpr std::size_t doneStep = std::size_t(16) << 20;

class CompactReader {
public:
    CompactReader(std::string_view json, FTDNATree::Kind kind, std::int64_t largestBytes,
                  const std::function<void(std::size_t)>& done)
        : m_scanner(json)
        , m_kind(kind)
        , m_largestBytes(largestBytes)
        , m_done(done)
    {
    }

    QByteArray run()
    {
        if (m_scanner.next() != Token::beginObject)
            unexpected(QStringLiteral("the document is not an object"));
        bool sawNodes = false;
        for (Token token = m_scanner.next(); token != Token::endObject; token = m_scanner.next()) {
            const bool isNodes = keyIs("allNodes");
            const Token value = m_scanner.next();
            if (!isNodes) {
                m_scanner.skipValue(value);
                continue;
            }
            if (value != Token::beginObject)
                unexpected(QStringLiteral("\"allNodes\" is not an object"));
            // A repeated key counts once, with its last value.
            m_nodes.clear();
            m_arena.clear();
            m_lineBytes = 0;
            sawNodes = true;
            for (Token key = m_scanner.next(); key != Token::endObject; key = m_scanner.next()) {
                readNode();
                // A node read is in the arena whole: nothing before it is looked at again.
                if (m_done && m_scanner.offset() - m_doneUpTo >= doneStep)
                    m_done(m_doneUpTo = m_scanner.offset());
            }
        }
        m_scanner.next(); // checks that nothing but white space follows
        if (!sawNodes)
            unexpected(QStringLiteral("\"allNodes\" is missing"));
        return walk();
    }

private:
    /// Whether the key just read is name; ask before reading the member's value.
    bool keyIs(std::string_view name)
    {
        if (!m_scanner.escaped())
            return m_scanner.raw() == name;
        JsonScanner::decode(m_scanner.raw(), true, m_key);
        return m_key == name;
    }

    /// An integer value; nullopt for null or, when optional, for nothing else.
    std::optional<std::int64_t> integer(Token token, const char* key, bool required)
    {
        if (token == Token::null && !required)
            return std::nullopt;
        const double value = m_scanner.number();
        if (token != Token::number || !std::isfinite(value) || std::trunc(value) != value
            || std::fabs(value) > largestExactInteger)
            unexpected(QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
        return std::int64_t(value);
    }

    /// A text value decoded into out; false for null (when optional).
    bool text(Token token, const char* key, bool required, std::string& out)
    {
        if (token == Token::null && !required)
            return false;
        if (token != Token::string)
            unexpected(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        JsonScanner::decode(m_scanner.raw(), m_scanner.escaped(), out);
        return true;
    }

    /// Calls element() with the scanner on each element object of a list; false for null.
    template <typename Element>
    bool list(Token token, const char* key, Element&& element)
    {
        if (token == Token::null)
            return false;
        if (token != Token::beginArray)
            unexpected(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        for (Token item = m_scanner.next(); item != Token::endArray; item = m_scanner.next()) {
            if (item != Token::beginObject)
                unexpected(QStringLiteral("an entry of \"%1\" is not an object").arg(QLatin1String(key)));
            element();
        }
        return true;
    }

    void readNode()
    {
        if (m_scanner.next() != Token::beginObject)
            unexpected(QStringLiteral("a node is not an object"));
        std::optional<std::int64_t> id;
        std::optional<std::int64_t> parent;
        std::optional<std::int64_t> kits;
        bool hasName = false;
        m_variants.clear();
        m_countries.clear();
        m_surnames.clear();
        enum class Member { identity, parentId, branchName, kitCount, variantList, countryList, surnameList, other };
        for (Token key = m_scanner.next(); key != Token::endObject; key = m_scanner.next()) {
            const Member member = keyIs("haplogroupId")  ? Member::identity
                                : keyIs("parentId")      ? Member::parentId
                                : keyIs("name")          ? Member::branchName
                                : keyIs("kitsCount")     ? Member::kitCount
                                : keyIs("variants")      ? Member::variantList
                                : keyIs("countryCounts") ? Member::countryList
                                : keyIs("surnames")      ? Member::surnameList
                                                         : Member::other;
            const Token value = m_scanner.next();
            switch (member) {
            case Member::identity: id = integer(value, "haplogroupId", true); break;
            case Member::parentId: parent = integer(value, "parentId", false); break;
            case Member::branchName: hasName = text(value, "name", true, m_name); break;
            case Member::kitCount: kits = integer(value, "kitsCount", false); break;
            case Member::variantList:
                m_variants.clear();
                list(value, "variants", [this] { readVariant(); });
                break;
            case Member::countryList:
                m_countries.clear();
                list(value, "countryCounts", [this] { readCount(m_countries, "name", true); });
                break;
            case Member::surnameList:
                m_surnames.clear();
                list(value, "surnames", [this] { readCount(m_surnames, "surname", false); });
                break;
            case Member::other: m_scanner.skipValue(value); break;
            }
        }
        if (!id)
            unexpected(QStringLiteral("a node has no \"haplogroupId\""));
        if (!hasName)
            unexpected(QStringLiteral("a node has no \"name\""));

        m_line.clear();
        ftdnatext::appendName(m_line, m_name);
        const std::size_t nameLength = m_line.size();
        m_line.push_back('\t');
        appendNumber(m_line, kits.value_or(0));
        m_line.push_back('\t');
        m_line += m_variants;
        m_line.push_back('\t');
        m_countries.write(m_line);
        m_line.push_back('\t');
        m_surnames.write(m_line);

        // Each line gains its parent's index (at least one digit), a tab and a line feed when written.
        m_lineBytes += std::int64_t(m_line.size()) + 3;
        ReferenceDownload::requireReadable(m_lineBytes - 1, m_largestBytes);

        NodeRecord record;
        record.id = *id;
        record.parent = parent.value_or(0);
        const std::string_view line(m_line);
        m_arena.store(record, line.substr(0, nameLength), line.substr(nameLength));
        m_nodes.push_back(record);
    }

    void readVariant()
    {
        std::optional<std::int64_t> position;
        bool hasName = false;
        bool hasDerived = false;
        for (Token key = m_scanner.next(); key != Token::endObject; key = m_scanner.next()) {
            const bool isName = keyIs("variant");
            const bool isPosition = keyIs("position");
            const bool isDerived = keyIs("derived");
            const Token value = m_scanner.next();
            if (isName)
                hasName = text(value, "variant", false, m_variantName);
            else if (isPosition)
                position = integer(value, "position", false);
            else if (isDerived)
                hasDerived = text(value, "derived", false, m_derived);
            else
                m_scanner.skipValue(value);
        }
        if (m_kind == FTDNATree::Kind::y) {
            if (hasName)
                ftdnatext::appendYVariant(m_variants, m_variantName);
        } else if (position && *position > 0 && hasDerived)
            ftdnatext::appendMtVariant(m_variants, *position, m_derived);
    }

    void readCount(TopCounts& counts, const char* nameKey, bool isCountry)
    {
        std::optional<std::int64_t> kits;
        bool hasName = false;
        for (Token key = m_scanner.next(); key != Token::endObject; key = m_scanner.next()) {
            const bool isName = keyIs(nameKey);
            const bool isKits = keyIs("kitsCounts");
            const Token value = m_scanner.next();
            if (isName)
                hasName = text(value, nameKey, false, m_countName);
            else if (isKits)
                kits = integer(value, "kitsCounts", false);
            else
                m_scanner.skipValue(value);
        }
        if (!hasName || !kits || *kits <= 0 || (isCountry && m_countName == unknownOrigin))
            return;
        m_cleanName.clear();
        ftdnatext::appendName(m_cleanName, m_countName);
        counts.offer(m_cleanName, *kits);
    }

    /// Writes the lines in preorder from the roots, each node once.
    QByteArray walk()
    {
        // A later node with the same id takes the place of an earlier one.
        std::unordered_map<std::int64_t, std::uint32_t> byId;
        byId.reserve(m_nodes.size());
        for (std::size_t n = 0; n < m_nodes.size(); ++n)
            byId[m_nodes[n].id] = std::uint32_t(n);

        struct Child {
            std::int64_t parent;
            std::int64_t id;
            std::uint32_t node;
            bool operator<(const Child& other) const
            {
                return parent != other.parent ? parent < other.parent : id < other.id;
            }
        };
        std::vector<Child> children;
        std::vector<std::pair<std::int64_t, std::uint32_t>> roots;
        children.reserve(byId.size());
        for (const auto& [id, node] : byId) {
            const std::int64_t parent = m_nodes[node].parent;
            children.push_back({parent, id, node});
            if (parent == 0 || !byId.contains(parent))
                roots.emplace_back(id, node);
        }
        std::sort(children.begin(), children.end());
        std::sort(roots.begin(), roots.end());

        std::size_t bytes = 0;
        for (const NodeRecord& record : m_nodes)
            bytes += record.nameLength + record.tailLength + 16;
        QByteArray out;
        out.reserve(qsizetype(std::min<std::size_t>(bytes, std::size_t(INT32_MAX))));

        std::vector<std::int64_t> lineOf(m_nodes.size(), -1);
        std::vector<std::pair<std::uint32_t, std::int64_t>> stack; // node, parent's line
        for (auto root = roots.rbegin(); root != roots.rend(); ++root)
            stack.emplace_back(root->second, -1);
        std::int64_t lines = 0;
        std::string number;
        while (!stack.empty()) {
            const auto [node, parentLine] = stack.back();
            stack.pop_back();
            if (lineOf[node] >= 0)
                continue;
            lineOf[node] = lines;
            const NodeRecord& record = m_nodes[node];
            if (lines > 0)
                out.append('\n');
            ++lines;
            const std::string_view name = m_arena.name(record);
            const std::string_view tail = m_arena.tail(record);
            number.clear();
            appendNumber(number, parentLine);
            out.append(name.data(), qsizetype(name.size()));
            out.append('\t');
            out.append(number.data(), qsizetype(number.size()));
            out.append(tail.data(), qsizetype(tail.size()));
            ReferenceDownload::requireReadable(std::int64_t(out.size()), m_largestBytes);
            // Children go on the stack largest id first, so that the smallest is written next.
            const Child key{record.id, 0, 0};
            auto first = std::lower_bound(children.begin(), children.end(), key,
                                          [](const Child& a, const Child& b) { return a.parent < b.parent; });
            auto last = first;
            while (last != children.end() && last->parent == record.id)
                ++last;
            for (auto child = last; child != first;) {
                --child;
                stack.emplace_back(child->node, lineOf[node]);
            }
        }
        if (lines < ftdnatext::minimumBranches)
            throw FileStreamingError::invalidFormat(ftdnatext::incompleteTree());
        return out;
    }

    JsonScanner m_scanner;
    FTDNATree::Kind m_kind;
    std::int64_t m_largestBytes;
    const std::function<void(std::size_t)>& m_done;
    std::size_t m_doneUpTo = 0;
    std::int64_t m_lineBytes = 0; ///< what the nodes read so far would write at the least
    std::vector<NodeRecord> m_nodes;
    Arena m_arena;
    // Buffers reused from node to node.
    std::string m_key;
    std::string m_name;
    std::string m_variants;
    std::string m_variantName;
    std::string m_derived;
    std::string m_countName;
    std::string m_cleanName;
    std::string m_line;
    TopCounts m_countries;
    TopCounts m_surnames;
};

} // namespace

QByteArray FTDNATree::compactTSV(std::string_view json, Kind kind, std::int64_t largestBytes,
                                 const std::function<void(std::size_t)>& done)
{
    return CompactReader(json, kind, largestBytes, done).run();
}

} // namespace sorvid
