#include "engine/genealogy/GrampsXMLReader.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/InflateStream.h"

#include <QByteArrayView>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <memory>

namespace sorvid::GrampsXMLReader {

namespace {

// The namespace of every version of the format, without scheme and version.
constexpr QLatin1String namespaceHostAndPath("gramps-project.org/xml");
constexpr qsizetype recognitionPrefix = 4096;
/// Inflated bytes handed to the XML reader at a time.
constexpr std::size_t inflateChunkBytes = std::size_t(1) << 20;
/// The longest text of an element kept: names, sexes and event types are short, and what is longer is
/// not looked at.
constexpr qsizetype longestText = 64 * 1024;

bool isGzip(const QByteArray& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F
        && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

FileStreamingError cannotInflate()
{
    return FileStreamingError::invalidFormat(QStringLiteral("The .gramps file cannot be decompressed."));
}

/// Inflates the gzip members of bytes piece by piece into sink, which returns false to stop early. Throws
/// cannotInflate() for damaged or cut data and a stream that passes largest bytes.
template <typename Sink>
void inflatePieces(const QByteArray& bytes, std::int64_t largest, Sink&& sink)
{
    InflateStream stream(gzipWindowBits, cannotInflate);
    const auto buffer = std::make_unique<char[]>(inflateChunkBytes);
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream->avail_in = uInt(bytes.size()); // the file is far below 4 GiB (TreeLimits::largestFileBytes)
    std::int64_t total = 0;
    for (;;) {
        stream->next_out = reinterpret_cast<Bytef*>(buffer.get());
        stream->avail_out = uInt(inflateChunkBytes);
        const int result = inflate(stream.get(), Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            throw cannotInflate();
        const std::size_t produced = inflateChunkBytes - stream->avail_out;
        total += std::int64_t(produced);
        if (total > largest)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("The .gramps file unpacks to more than %1 MB; it is not read.").arg(largest >> 20));
        if (produced > 0 && !sink(QByteArrayView(buffer.get(), qsizetype(produced))))
            return;
        if (result == Z_STREAM_END) {
            if (stream->avail_in == 0)
                return;
            if (inflateReset(stream.get()) != Z_OK)
                throw cannotInflate();
        }
    }
}

/// Follows the bytes of a document as the XML reader will cut them into pieces (texts, tags, comments,
/// CDATA sections, processing instructions and declarations) and refuses one longer than the bound before
/// the XML reader is given it: the reader keeps a piece whole until it ends. A quoted attribute value may
/// hold ">", a comment or CDATA section also "<"; the scanner knows that much of XML and no more.
class PieceBound {
public:
    explicit PieceBound(std::int64_t largest)
        : m_largest(largest)
    {
    }

    void check(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (++m_length > m_largest)
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("The .gramps file holds a text or tag of more than %1 MB; it is not read.")
                        .arg(m_largest >> 20));
            step(c);
        }
    }

private:
    enum class State { text, open, bang, bangDash, cdataOpen, tag, comment, cdata, instruction };

    void begin(State state)
    {
        m_state = state;
        m_run = 0;
    }

    void endPiece()
    {
        m_state = State::text;
        m_length = 0;
    }

    void step(char c)
    {
        switch (m_state) {
        case State::text:
            if (c == '<') {
                m_length = 1;
                m_state = State::open;
            }
            break;
        case State::open:
            if (c == '!')
                begin(State::bang);
            else if (c == '?')
                begin(State::instruction);
            else
                tagByte(c);
            break;
        case State::bang:
            if (c == '-')
                begin(State::bangDash);
            else if (c == '[')
                begin(State::cdataOpen);
            else
                tagByte(c);
            break;
        case State::bangDash:
            if (c == '-')
                begin(State::comment);
            else
                tagByte(c);
            break;
        case State::cdataOpen:
            // "CDATA[" after "<![": anything else is left to the XML reader to refuse.
            if (c != "CDATA["[m_run])
                tagByte(c);
            else if (++m_run == 6)
                begin(State::cdata);
            break;
        case State::tag: tagByte(c); break;
        case State::comment:
            if (c == '>' && m_run >= 2)
                endPiece();
            else
                m_run = c == '-' ? m_run + 1 : 0;
            break;
        case State::cdata:
            if (c == '>' && m_run >= 2)
                endPiece();
            else
                m_run = c == ']' ? m_run + 1 : 0;
            break;
        case State::instruction:
            if (c == '>' && m_run >= 1)
                endPiece();
            else
                m_run = c == '?' ? 1 : 0;
            break;
        }
    }

    /// A byte of a tag or declaration: it ends at ">" outside quotes and, for a document type, outside its
    /// internal subset in brackets.
    void tagByte(char c)
    {
        m_state = State::tag;
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            ++m_brackets;
        } else if (c == ']' && m_brackets > 0) {
            --m_brackets;
        } else if (c == '>' && m_brackets == 0) {
            endPiece();
        }
    }

    const std::int64_t m_largest;
    State m_state = State::text;
    std::int64_t m_length = 0;
    int m_run = 0;
    char m_quote = 0;
    int m_brackets = 0;
};

std::optional<QString> attribute(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    if (!attributes.hasAttribute(name)) {
        return std::nullopt;
    }
    return attributes.value(name).toString();
}

// The reader's state while the document streams past.
class Reader {
public:
    explicit Reader(const TreeLimits& limits)
        : m_limits(limits)
        , m_pieces(limits.largestTokenBytes)
    {
    }

    /// Reads the next piece of the document.
    void feed(const QByteArray& piece)
    {
        m_pieces.check(piece);
        m_xml.addData(piece);
        drain();
    }

    GedcomTree finish()
    {
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_xml);
        return resolve();
    }

private:
    void drain()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++m_depth > m_limits.largestDepth)
                    throw FileStreamingError::invalidFormat(
                        QStringLiteral("The .gramps file nests its elements more than %1 deep; it is not read.")
                            .arg(m_limits.largestDepth));
                if (++m_elements > m_limits.largestElements)
                    throw FileStreamingError::invalidFormat(
                        QStringLiteral("The .gramps file holds more than %1 elements; it is not read.")
                            .arg(m_limits.largestElements));
                start(m_xml.name(), m_xml.attributes());
                break;
            case QXmlStreamReader::EndElement:
                --m_depth;
                end(m_xml.name());
                break;
            case QXmlStreamReader::Characters:
                if (m_text.size() < longestText)
                    m_text += m_xml.text().left(longestText - m_text.size());
                break;
            default: break;
            }
        }
        // The end of what was fed so far: more may follow.
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_xml);
    }

    [[noreturn]] static void fail(const QXmlStreamReader& xml)
    {
        const QString reason = xml.errorString();
        throw FileStreamingError::invalidFormat(reason.isEmpty() ? QStringLiteral("Invalid Gramps XML.") : reason);
    }

    /// Counts one more person, family, event or link before it is kept.
    /// The element's handle, or for one without a new identifier: one random prefix for the file and a
    /// count after it, as a fresh random identifier per person costs more than the rest of the person.
    QString handleOf(const QXmlStreamAttributes& attributes)
    {
        if (auto handle = attribute(attributes, QLatin1String("handle")))
            return std::move(*handle);
        if (m_newPrefix.isEmpty())
            m_newPrefix = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('-');
        return m_newPrefix + QString::number(++m_newCount);
    }

    void take()
    {
        if (++m_entries > m_limits.largestEntries)
            throw GedcomTree::tooManyEntries(m_limits);
    }

    void start(QStringView name, const QXmlStreamAttributes& attributes)
    {
        m_text.clear();
        const auto hlink = attribute(attributes, QLatin1String("hlink"));
        if (name == QLatin1String("person")) {
            take();
            m_person = GedcomTree::Individual{handleOf(attributes), {}, PersonSex::unknown, {}, {}, {}, {}};
            m_nameDone = false;
            m_first.clear();
            m_surname.clear();
        } else if (name == QLatin1String("name")) {
            if (m_person && !m_nameDone) {
                m_inName = true;
            }
        } else if (name == QLatin1String("childof")) {
            if (hlink && m_person) {
                take();
                m_person->childOf.append(*hlink);
            }
        } else if (name == QLatin1String("parentin")) {
            if (hlink && m_person) {
                take();
                m_person->spouseIn.append(*hlink);
            }
        } else if (name == QLatin1String("eventref")) {
            if (m_person && hlink
                && attribute(attributes, QLatin1String("role")).value_or(QStringLiteral("Primary"))
                       == QLatin1String("Primary")) {
                take();
                m_personEvents[m_person->id].append(*hlink);
            }
        } else if (name == QLatin1String("family")) {
            take();
            m_family = std::pair<QString, GedcomTree::Family>(handleOf(attributes), GedcomTree::Family{});
        } else if (name == QLatin1String("father")) {
            if (m_family) {
                m_family->second.husband = hlink;
            }
        } else if (name == QLatin1String("mother")) {
            if (m_family) {
                m_family->second.wife = hlink;
            }
        } else if (name == QLatin1String("childref")) {
            if (hlink && m_family) {
                take();
                m_family->second.children.append(*hlink);
            }
        } else if (name == QLatin1String("event")) {
            take();
            m_event = Event{attribute(attributes, QLatin1String("handle")).value_or(QString()), {}, {}};
        } else if (name == QLatin1String("dateval") || name == QLatin1String("datestr")) {
            if (m_event && !m_event->year) {
                m_event->year = year(attribute(attributes, QLatin1String("val")));
            }
        } else if (name == QLatin1String("daterange") || name == QLatin1String("datespan")) {
            if (m_event && !m_event->year) {
                m_event->year = year(attribute(attributes, QLatin1String("start")));
            }
        }
    }

    void end(QStringView name)
    {
        const QString value = m_text.trimmed();
        m_text.clear();
        if (name == QLatin1String("gender")) {
            if (m_person) {
                m_person->sex = value == QLatin1String("M") ? PersonSex::male
                              : value == QLatin1String("F") ? PersonSex::female
                                                            : PersonSex::unknown;
            }
        } else if (name == QLatin1String("first")) {
            if (m_inName) {
                m_first = value;
            }
        } else if (name == QLatin1String("surname")) {
            if (m_inName && m_surname.isEmpty()) {
                m_surname = value;
            }
        } else if (name == QLatin1String("name")) {
            if (m_inName) {
                m_inName = false;
                m_nameDone = true;
                if (m_person) {
                    QStringList parts;
                    for (const QString& part : {m_first, m_surname}) {
                        if (!part.isEmpty()) {
                            parts.append(part);
                        }
                    }
                    m_person->name = parts.join(QLatin1Char(' '));
                }
            }
        } else if (name == QLatin1String("person")) {
            if (m_person) {
                const QString id = m_person->id;
                m_tree.individuals.insert(id, std::move(*m_person));
                m_person.reset();
            }
        } else if (name == QLatin1String("family")) {
            if (m_family) {
                m_tree.families.insert(m_family->first, std::move(m_family->second));
                m_family.reset();
            }
        } else if (name == QLatin1String("type")) {
            if (m_event) {
                m_event->type = value;
            }
        } else if (name == QLatin1String("event")) {
            if (m_event) {
                m_events.insert(m_event->handle, *m_event);
                m_event.reset();
            }
        }
    }

    GedcomTree resolve()
    {
        for (auto it = m_personEvents.cbegin(); it != m_personEvents.cend(); ++it) {
            const auto person = m_tree.individuals.find(it.key());
            if (person == m_tree.individuals.end()) {
                continue;
            }
            for (const QString& handle : it.value()) {
                const auto found = m_events.constFind(handle);
                if (found == m_events.cend() || !found->year) {
                    continue;
                }
                if (found->type == QLatin1String("Birth") && !person->birthYear) {
                    person->birthYear = found->year;
                } else if (found->type == QLatin1String("Death") && !person->deathYear) {
                    person->deathYear = found->year;
                }
            }
        }
        return std::move(m_tree);
    }

    struct Event {
        QString handle;
        QString type;
        std::optional<int> year;
    };

    const TreeLimits m_limits;
    PieceBound m_pieces;
    QString m_newPrefix;
    std::int64_t m_newCount = 0;
    QXmlStreamReader m_xml;
    int m_depth = 0;
    std::int64_t m_elements = 0;
    std::int64_t m_entries = 0;
    GedcomTree m_tree;
    QHash<QString, Event> m_events;
    QHash<QString, QStringList> m_personEvents;
    std::optional<GedcomTree::Individual> m_person;
    std::optional<std::pair<QString, GedcomTree::Family>> m_family;
    std::optional<Event> m_event;
    bool m_inName = false;
    bool m_nameDone = false;
    QString m_first;
    QString m_surname;
    QString m_text;
};

} // namespace

bool isGramps(const QByteArray& bytes)
{
    if (!isGzip(bytes)) {
        return QString::fromUtf8(bytes.left(recognitionPrefix)).contains(namespaceHostAndPath);
    }
    QByteArray prefix;
    try {
        inflatePieces(bytes, std::numeric_limits<std::int64_t>::max(), [&prefix](QByteArrayView piece) {
            prefix += piece.first(std::min(piece.size(), recognitionPrefix - prefix.size()));
            return prefix.size() < recognitionPrefix;
        });
    } catch (const Error&) {
        // A gzip file that breaks after its first 4,096 bytes is still recognised, and refused by parse.
    }
    return QString::fromUtf8(prefix).contains(namespaceHostAndPath);
}

GedcomTree parse(const QByteArray& bytes, const TreeLimits& limits)
{
    Reader reader(limits);
    if (!isGzip(bytes)) {
        if (std::int64_t(bytes.size()) > limits.largestInflatedBytes)
            throw FileStreamingError::invalidFormat(QStringLiteral("The .gramps file is too large; it is not read."));
        reader.feed(bytes);
        return reader.finish();
    }
    inflatePieces(bytes, limits.largestInflatedBytes, [&reader](QByteArrayView piece) {
        reader.feed(piece.toByteArray());
        return true;
    });
    return reader.finish();
}

std::optional<int> year(const std::optional<QString>& value)
{
    if (!value) {
        return std::nullopt;
    }
    qsizetype at = 0;
    while (at < value->size()) {
        if (!(*value)[at].isNumber()) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < value->size() && (*value)[at].isNumber()) {
            ++at;
        }
        if (at - start == 4) {
            bool ok = false;
            const int result = QStringView(*value).mid(start, 4).toInt(&ok);
            return ok ? std::optional<int>(result) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace sorvid::GrampsXMLReader
