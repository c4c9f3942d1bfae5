#include "engine/genealogy/GrampsXMLReader.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/ZlibInflate.h"

#include <QUuid>
#include <QXmlStreamReader>

namespace sorvid::GrampsXMLReader {

namespace {

// The namespace of every version of the format, without scheme and version.
constexpr QLatin1String namespaceHostAndPath("gramps-project.org/xml");
constexpr qsizetype recognitionPrefix = 4096;

bool isGzip(const QByteArray& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F
        && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::optional<QByteArray> inflated(const QByteArray& bytes)
{
    try {
        return ZlibInflate::inflate(bytes, true, maximumInflated);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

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
    GedcomTree read(const QByteArray& document)
    {
        QXmlStreamReader xml(document);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: start(xml.name(), xml.attributes()); break;
            case QXmlStreamReader::EndElement: end(xml.name()); break;
            case QXmlStreamReader::Characters: m_text += xml.text(); break;
            default: break;
            }
        }
        if (xml.hasError()) {
            const QString reason = xml.errorString();
            throw FileStreamingError::invalidFormat(reason.isEmpty() ? QStringLiteral("Invalid Gramps XML.") : reason);
        }
        return finish();
    }

private:
    void start(QStringView name, const QXmlStreamAttributes& attributes)
    {
        m_text.clear();
        const auto hlink = attribute(attributes, QLatin1String("hlink"));
        if (name == QLatin1String("person")) {
            m_person = GedcomTree::Individual{attribute(attributes, QLatin1String("handle")).value_or(newIdentifier()),
                                              {},
                                              PersonSex::unknown,
                                              {},
                                              {},
                                              {},
                                              {}};
            m_nameDone = false;
            m_first.clear();
            m_surname.clear();
        } else if (name == QLatin1String("name")) {
            if (m_person && !m_nameDone) {
                m_inName = true;
            }
        } else if (name == QLatin1String("childof")) {
            if (hlink && m_person) {
                m_person->childOf.append(*hlink);
            }
        } else if (name == QLatin1String("parentin")) {
            if (hlink && m_person) {
                m_person->spouseIn.append(*hlink);
            }
        } else if (name == QLatin1String("eventref")) {
            if (m_person && hlink
                && attribute(attributes, QLatin1String("role")).value_or(QStringLiteral("Primary"))
                       == QLatin1String("Primary")) {
                m_personEvents[m_person->id].append(*hlink);
            }
        } else if (name == QLatin1String("family")) {
            m_family = std::pair<QString, GedcomTree::Family>(
                attribute(attributes, QLatin1String("handle")).value_or(newIdentifier()), GedcomTree::Family{});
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
                m_family->second.children.append(*hlink);
            }
        } else if (name == QLatin1String("event")) {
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

    GedcomTree finish()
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
    QByteArray data = bytes;
    if (isGzip(bytes)) {
        auto out = inflated(bytes);
        if (!out) {
            return false;
        }
        data = std::move(*out);
    }
    return QString::fromUtf8(data.left(recognitionPrefix)).contains(namespaceHostAndPath);
}

GedcomTree parse(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (isGzip(bytes)) {
        auto out = inflated(bytes);
        if (!out) {
            throw FileStreamingError::invalidFormat(QStringLiteral("The .gramps file cannot be decompressed."));
        }
        data = std::move(*out);
    }
    return Reader().read(data);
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
