#include "engine/content/FailureText.h"

#include "platform/text/Format.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace sorvid {

namespace {

const QString argumentMark = QStringLiteral("%@");

/// How deep arguments are translated in turn: a prefix, its detail, and a reason inside the detail.
constexpr int maximumNesting = 3;

struct Entry {
    std::array<QString, 4> texts; ///< indexed by AppLanguage
    /// An argument that is a figure as the engine writes it ("1549", "2.5") is written in the conventions
    /// of the language shown ("1.549", "2,5" in German).
    bool figures = false;
};

/// Entries of the failure table whose arguments name things by number (the nodes of a tree file), which
/// are shown as the file writes them.
const std::array<const char*, 2> numberedNames{"failure.yTreeParent", "failure.yfullParentOrder"};

/// A text with arguments, matched as a whole; the arguments are the captures, in order.
struct Pattern {
    QRegularExpression expression;
    int entry;
    qsizetype fixedLength; ///< characters outside the arguments; longer patterns are tried first
};

struct FailureTable {
    std::vector<Entry> entries;
    int ownEntries = 0; ///< those of the failure table; the rest are failure texts of the translation tables
    QHash<QString, int> exact; ///< German and English texts without arguments
    std::vector<Pattern> patterns;
};

/// The arguments are greedy: a file name may hold ": ", a system's reason does not.
QRegularExpression expressionFor(const QString& text)
{
    const QStringList fixed = text.split(argumentMark);
    QStringList escaped;
    escaped.reserve(fixed.size());
    for (const QString& part : fixed)
        escaped.append(QRegularExpression::escape(part));
    return QRegularExpression(QRegularExpression::anchoredPattern(escaped.join(QStringLiteral("(.*)"))),
                              QRegularExpression::DotMatchesEverythingOption);
}

/// Makes entry findable by its texts in the source languages; a text already known keeps its entry.
void add(FailureTable& table, const Entry& entry, std::initializer_list<AppLanguage> sources)
{
    const int index = int(table.entries.size());
    table.entries.push_back(entry);
    for (AppLanguage source : sources) {
        const QString& text = entry.texts[std::size_t(source)];
        if (text.isEmpty())
            continue;
        if (!text.contains(argumentMark)) {
            if (!table.exact.contains(text))
                table.exact.insert(text, index);
        } else {
            table.patterns.push_back(
                {expressionFor(text), index, text.size() - text.count(argumentMark) * argumentMark.size()});
        }
    }
}

/// A key of the translation tables whose text the engine throws as it stands ("net.idle",
/// "upload.error.sameFile"): such a failure was written in the language of its moment.
bool namesAFailure(const QString& key)
{
    return key.startsWith(QLatin1String("net.")) || key.contains(QLatin1String(".error."));
}

FailureTable load()
{
    FailureTable table;
    QFile file(QStringLiteral(":/texts/failures.json"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject texts = it.value().toObject();
        Entry entry;
        for (AppLanguage language : allAppLanguages)
            entry.texts[std::size_t(language)] = texts.value(rawValue(language)).toString();
        // The failure texts of the translation tables below are thrown with their figures written already.
        entry.figures = std::none_of(numberedNames.begin(), numberedNames.end(),
                                     [&](const char* key) { return it.key() == QLatin1String(key); });
        add(table, entry, {AppLanguage::de, AppLanguage::en});
    }
    table.ownEntries = int(table.entries.size());
    for (const QString& key : Localization::allKeys()) {
        if (!namesAFailure(key))
            continue;
        Entry entry;
        const QByteArray utf8 = key.toUtf8();
        for (AppLanguage language : allAppLanguages)
            entry.texts[std::size_t(language)] =
                Localization::t(std::string_view(utf8.constData(), std::size_t(utf8.size())), language);
        // Only "%@" is filled back; a text with a count is not matched.
        const bool onlyTexts = std::all_of(allAppLanguages.begin(), allAppLanguages.end(), [&](AppLanguage l) {
            return placeholdersOf(entry.texts[std::size_t(l)]).count(argumentMark)
                == placeholdersOf(entry.texts[std::size_t(l)]).size();
        });
        if (onlyTexts)
            add(table, entry, {AppLanguage::de, AppLanguage::en, AppLanguage::fr, AppLanguage::nl});
    }
    std::stable_sort(table.patterns.begin(), table.patterns.end(),
                     [](const Pattern& a, const Pattern& b) { return a.fixedLength > b.fixedLength; });
    return table;
}

const FailureTable& failureTable()
{
    static const FailureTable table = load();
    return table;
}

/// text with its "%@" marks filled by arguments, in order; a mark without an argument stays.
QString filled(const QString& text, const QStringList& arguments)
{
    QString out;
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const qsizetype at = text.indexOf(argumentMark, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += argument;
        from = at + argumentMark.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString translate(const QString& description, AppLanguage language, int nesting)
{
    if (description.isEmpty())
        return description;
    const FailureTable& table = failureTable();
    const std::size_t target = std::size_t(language);
    if (const auto it = table.exact.constFind(description); it != table.exact.constEnd())
        return table.entries[std::size_t(*it)].texts[target];
    if (nesting >= maximumNesting)
        return description;
    for (const Pattern& pattern : table.patterns) {
        const QRegularExpressionMatch match = pattern.expression.match(description);
        if (!match.hasMatch())
            continue;
        const Entry& entry = table.entries[std::size_t(pattern.entry)];
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            const QString argument = translate(match.captured(i), language, nesting + 1);
            arguments.append(entry.figures ? decimalText(argument, rawValue(language)) : argument);
        }
        return filled(entry.texts[target], arguments);
    }
    return description;
}

} // namespace

QString localizedFailure(const QString& description, AppLanguage language)
{
    return translate(description, language, 0);
}

QString localizedFailure(const QString& description)
{
    return localizedFailure(description, Localization::shared().language());
}

int failureTextCount()
{
    return failureTable().ownEntries;
}

} // namespace sorvid
