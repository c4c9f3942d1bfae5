// The translation tables as data: their sizes, their languages, their placeholders, and how the lookup
// answers from them.

#include "engine/content/Localization.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/UploadExport.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/GuideTopic.h"
#include "engine/painter/PainterDocument.h"
#include "engine/population/SuperPopulation.h"
#include "engine/update/UpdateBackend.h"
#include "platform/text/Format.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace sorvid;

namespace {

// The tables in lookup order, then the French/Dutch supplement. Its index in this list is what
// Localization::tableOf answers for a key of the table.
const char* const tableNames[] = {"base", "additional", "comparison", "features", "workflow", "round4", "frnl"};
constexpr int supplementIndex = 6;

// How many keys a table holds and which languages its entries carry. Every table but the comparison
// table and the supplement gives all four languages to every key; the comparison table leaves French
// and Dutch of some keys to the supplement, which holds only those two.
struct Expectation {
    const char* name;
    int keys;
    int withAllFour; ///< the rest carry exactly the languages in otherLanguages
    QStringList otherLanguages;
};

// A table file that repeats a key loses the repeat when parsed, so the count also catches repeats.
const Expectation expectations[] = {
    {"base", 118, 118, {}},
    {"additional", 122, 122, {}},
    {"comparison", 169, 105, {QStringLiteral("de"), QStringLiteral("en")}},
    {"features", 260, 260, {}},
    {"workflow", 40, 40, {}},
    {"round4", 323, 323, {}},
    {"frnl", 64, 0, {QStringLiteral("fr"), QStringLiteral("nl")}},
    // Not looked up by key: localizedFailure() matches descriptions against it.
    {"failures", 263, 263, {}},
};

std::optional<QJsonObject> loadTable(const char* name)
{
    QFile file(QStringLiteral(":/texts/%1.json").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << name << ".json does not parse: " << error.errorString().toStdString();
        return QJsonObject();
    }
    return document.object();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

std::string_view view(const std::string& text)
{
    return text;
}

/// A string literal of a source file and the code just before it on its line.
struct Literal {
    QString text;
    QString before;
    QString where;
};

/// The string literals of C++ source text, comments left out. Escapes are kept as written; raw strings
/// are read to their closing delimiter.
std::vector<Literal> literalsOf(const QString& source, const QString& file)
{
    std::vector<Literal> out;
    const qsizetype n = source.size();
    int line = 1;
    QString code; // the code of the current line outside literals
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < n ? source[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            ++line;
            code.clear();
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i + 1 < n && source[i + 1] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(QStringView(source).mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop - 1;
            code.clear();
        } else if (c == QLatin1Char('\'') && !(i > 0 && source[i - 1].isLetterOrNumber())) {
            // A character literal such as 'a', '\n' or '\x41'; after a digit it is a digit separator.
            qsizetype j = i + 1;
            j += (j < n && source[j] == QLatin1Char('\\')) ? 2 : 1;
            while (j < n && source[j] != QLatin1Char('\''))
                ++j;
            i = j;
        } else if (c == QLatin1Char('"')) {
            const bool raw = i > 0 && source[i - 1] == QLatin1Char('R')
                          && (i < 2 || !(source[i - 2].isLetterOrNumber() || source[i - 2] == QLatin1Char('_')));
            QString text;
            if (raw) {
                const qsizetype open = source.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + source.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype end = source.indexOf(close, open);
                text = source.mid(open + 1, end - open - 1);
                i = end + close.size() - 1;
            } else {
                qsizetype j = i + 1;
                while (j < n && source[j] != QLatin1Char('"')) {
                    if (source[j] == QLatin1Char('\\'))
                        ++j;
                    ++j;
                }
                text = source.mid(i + 1, j - i - 1);
                i = j;
            }
            out.push_back({text, code, QStringLiteral("%1:%2").arg(file).arg(line)});
            code.append(QLatin1Char('"'));
        } else {
            code.append(c);
        }
    }
    return out;
}

} // namespace

TEST(TranslationTables, EachTableHasItsKeysAndLanguages)
{
    int keysOfTheSixTables = 0;
    for (const Expectation& expected : expectations) {
        SCOPED_TRACE(expected.name);
        const std::optional<QJsonObject> table = loadTable(expected.name);
        ASSERT_TRUE(table) << expected.name << ".json is not embedded";
        EXPECT_EQ(table->size(), expected.keys);
        if (QLatin1String(expected.name) != QLatin1String("frnl")
            && QLatin1String(expected.name) != QLatin1String("failures"))
            keysOfTheSixTables += int(table->size());
        int withAllFour = 0;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            QStringList languages = texts.keys();
            languages.sort();
            if (texts.size() == 4)
                ++withAllFour;
            else
                EXPECT_EQ(languages, expected.otherLanguages) << utf8(it.key());
            for (const QString& language : languages) {
                const QJsonValue text = texts.value(language);
                EXPECT_TRUE(text.isString() && !text.toString().trimmed().isEmpty())
                    << utf8(it.key()) << " has an empty " << utf8(language) << " text";
            }
        }
        EXPECT_EQ(withAllFour, expected.withAllFour);
    }
    EXPECT_EQ(keysOfTheSixTables, 1032);
}

TEST(TranslationTables, NoKeyStandsInTwoTables)
{
    std::map<QString, const char*> owner;
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (const QString& key : table->keys()) {
            const auto [it, inserted] = owner.emplace(key, tableNames[index]);
            EXPECT_TRUE(inserted) << utf8(key) << " stands in " << it->second << " and " << tableNames[index];
        }
    }
}

// Callers pass the same arguments whatever the language, so every text of a key, its supplement texts
// included, must ask for the same placeholders in the same order.
TEST(TranslationTables, PlaceholdersAgreeAcrossLanguages)
{
    std::map<QString, std::vector<QString>> textsOfKey;
    for (const char* name : tableNames) {
        const std::optional<QJsonObject> table = loadTable(name);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            for (auto text = texts.begin(); text != texts.end(); ++text)
                textsOfKey[it.key()].push_back(text.value().toString());
        }
    }
    ASSERT_FALSE(textsOfKey.empty());
    for (const auto& [key, texts] : textsOfKey) {
        const QStringList first = placeholdersOf(texts.front());
        for (const QString& text : texts)
            EXPECT_EQ(placeholdersOf(text), first) << utf8(key) << ": " << utf8(text);
    }
}

TEST(TranslationTables, LookupAnswersFromTheTableThatHoldsTheKey)
{
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const std::string key = utf8(it.key());
            EXPECT_EQ(Localization::tableOf(key), index) << key;
            const QJsonObject texts = it.value().toObject();
            for (AppLanguage language : allAppLanguages) {
                if (texts.contains(rawValue(language))) {
                    EXPECT_EQ(Localization::t(view(key), language), texts.value(rawValue(language)).toString())
                        << key << " in " << utf8(rawValue(language));
                }
            }
        }
    }
}

// An entry without French or Dutch is answered in those languages from the supplement and in German
// and English from its own texts. Every such entry has a supplement pair, so the English fallback is
// never what a user sees.
TEST(TranslationTables, EntriesWithoutFrenchOrDutchAreCompletedByTheSupplement)
{
    const std::optional<QJsonObject> supplement = loadTable("frnl");
    ASSERT_TRUE(supplement) << "frnl.json is not embedded";
    int checked = 0;
    for (int index = 0; index < supplementIndex; ++index) {
        const std::optional<QJsonObject> table = loadTable(tableNames[index]);
        if (!table)
            continue;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            if (texts.contains(QStringLiteral("fr")) && texts.contains(QStringLiteral("nl")))
                continue;
            const std::string key = utf8(it.key());
            ASSERT_TRUE(supplement->contains(it.key())) << key << " has no French/Dutch pair";
            const QJsonObject pair = supplement->value(it.key()).toObject();
            EXPECT_EQ(Localization::t(view(key), AppLanguage::fr), pair.value(QStringLiteral("fr")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::nl), pair.value(QStringLiteral("nl")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::de), texts.value(QStringLiteral("de")).toString());
            EXPECT_EQ(Localization::t(view(key), AppLanguage::en), texts.value(QStringLiteral("en")).toString());
            ++checked;
        }
    }
    EXPECT_EQ(checked, 64);
    EXPECT_EQ(checked, supplement->size()) << "the supplement holds keys that every table answers itself";
}

TEST(TranslationTables, KeysAreCaseSensitive)
{
    const char* const kinds[] = {"autosomal", "mitochondrial", "yDNA", "regions", "sequence", "unknown"};
    for (const char* kind : kinds) {
        const std::string key = std::string("kind.") + kind;
        EXPECT_EQ(Localization::tableOf(key), 1) << key;
        std::string shouted = key;
        shouted[0] = 'K';
        for (AppLanguage language : allAppLanguages)
            EXPECT_EQ(Localization::t(view(shouted), language), QString::fromStdString(shouted));
    }
}

TEST(TranslationTables, EmptyStateNamesThePersonColumnAsItIsTitled)
{
    for (AppLanguage language : allAppLanguages)
        EXPECT_TRUE(Localization::t("empty.detail", language).contains(Localization::t("person", language)))
            << utf8(rawValue(language));
}

TEST(TranslationTables, FormattedTextsKeepTheirNumberAsDigits)
{
    for (AppLanguage language : allAppLanguages) {
        const QString found = formatText(Localization::t("motifFound", language), {12345});
        EXPECT_TRUE(found.contains(QStringLiteral("12345"))) << utf8(found);
        EXPECT_TRUE(Localization::t("recordsFound", language).contains(QStringLiteral("%d")));
    }
}

// Every key that the sources name stands in one of the six tables, so no user ever sees a bare key.
// Taken from the sources: the literal at a call that takes a text key (t(), Localization::t(), tr(),
// translated(), tCounted(), countedKey(), format(t, ...) and the views' helpers that label a button, picker,
// row, note or section by key), and every other literal shaped like a key of a family that the tables know
// ("warning.bamNoIndex" put into a summary, "evidence.fileName" stored with a trace). Comments do not count,
// nor do file names such as "settings.ini". Keys composed at run time are checked by enumerating what they
// are composed from.
TEST(TranslationTables, EveryKeyTheSourcesUseStandsInATable)
{
    QSet<QString> families;
    for (const QString& key : Localization::allKeys())
        if (key.contains(QLatin1Char('.')))
            families.insert(key.section(QLatin1Char('.'), 0, 0));

    static const QRegularExpression call(QStringLiteral(
        R"((?:\b(?:t|tr|translated|tCounted|countedKey|translatedButton|titledPicker|titleRow|fieldRow|failureText|note|section|button)\(|\bformat\(\s*t\s*,)\s*(?:QStringLiteral\(\s*)?"$)"));
    static const QRegularExpression keyShape(QStringLiteral(R"(^[a-z][A-Za-z0-9]*(\.[A-Za-z0-9]+)+\.?$)"));
    static const QRegularExpression fileName(
        QStringLiteral(R"(^[A-Za-z0-9_-]+\.(ini|json|tsv|csv|txt|xml|gz|zip|log|html|pdf|png|svg|sqlite|iso)$)"));

    // Symbol names ("person.text.rectangle.fill") look like keys; the icon table lists them.
    std::set<QString> symbols;
    {
        QFile table(QStringLiteral(SORVID_SOURCE_DIR "/Resources/icons/symbols.tsv"));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        for (const QByteArray& line : table.readAll().split('\n'))
            if (!line.startsWith('#') && line.contains('\t'))
                symbols.insert(QString::fromUtf8(line.left(line.indexOf('\t'))));
    }

    std::map<QString, QString> used; // key -> first place that names it
    std::set<QString> prefixes;
    const QString root = QStringLiteral(SORVID_SOURCE_DIR "/Sources");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << utf8(path);
        ++scanned;
        const QString relative = path.mid(root.size() + 1);
        for (const Literal& literal : literalsOf(QString::fromUtf8(file.readAll()), relative)) {
            const bool atCall = call.match(literal.before + QLatin1Char('"')).hasMatch();
            const bool shaped = keyShape.match(literal.text).hasMatch()
                             && families.contains(literal.text.section(QLatin1Char('.'), 0, 0))
                             && !fileName.match(literal.text).hasMatch();
            if (!atCall && (!shaped || symbols.count(literal.text)))
                continue;
            if (literal.text.endsWith(QLatin1Char('.')))
                prefixes.insert(literal.text);
            else
                used.emplace(literal.text, literal.where);
        }
    }
    ASSERT_GT(scanned, 0) << "no sources under " << utf8(root);

    // Composed keys, from the enumerations they are made of.
    for (DNAFileKind kind : allDNAFileKinds) {
        used.emplace(QStringLiteral("kind.") + rawValue(kind), QStringLiteral("kind. + DNAFileKind"));
        used.emplace(rawValue(kind) + QStringLiteral(".explain"), QStringLiteral("DNAFileKind + .explain"));
    }
    for (GuideTopic::Case topic : GuideTopic::allCases) {
        const std::string_view raw = GuideTopic(topic).rawValue();
        used.emplace(QStringLiteral("report.topic.") + QString::fromUtf8(raw.data(), qsizetype(raw.size())),
                     QStringLiteral("report.topic. + GuideTopic"));
    }
    for (const CompareCategory::Case category : CompareCategory::allCases) {
        const std::string_view key = CompareCategory(category).localizationKey();
        const std::string_view name = key.substr(key.rfind('.') + 1);
        used.emplace(QStringLiteral("compare.explain.") + QString::fromLatin1(name.data(), qsizetype(name.size())),
                     QStringLiteral("compare.explain. + CompareCategory"));
    }
    for (const SuperPopulation population : allSuperPopulations)
        used.emplace(QStringLiteral("af.pop.") + caseName(population), QStringLiteral("af.pop. + SuperPopulation"));
    for (ParentalSide side : allParentalSides)
        used.emplace(QStringLiteral("painter.side.") + rawValue(side), QStringLiteral("painter.side. + ParentalSide"));
    for (UpdateStage stage : allUpdateStages)
        used.emplace(QStringLiteral("update.stage.") + stageName(stage), QStringLiteral("update.stage. + UpdateStage"));
    for (const UploadFormat format : allUploadFormats)
        used.emplace(localizationKey(format), QStringLiteral("upload.format. + UploadFormat"));
    for (const PersonSex sex : {PersonSex::unknown, PersonSex::male, PersonSex::female})
        used.emplace(QStringLiteral("person.sex.") + rawText(sex), QStringLiteral("person.sex. + PersonSex"));
    // The other prefixes of composed keys ("sex.", "med.cat.", "tree.verdict.", "compare.category.", and
    // "confidence." with FileProvenance::Confidence) belong to enumerations that have no names in the sources
    // yet, so they are not enumerated here; a prefix that appears in the sources must be added above before
    // this test passes.
    const std::set<QString> enumerated{QStringLiteral("kind."),          QStringLiteral("report.topic."),
                                       QStringLiteral("af.pop."),        QStringLiteral("compare.explain."),
                                       QStringLiteral("painter.side."),  QStringLiteral("update.stage."),
                                       QStringLiteral("upload.format."), QStringLiteral("person.sex.")};
    for (const QString& prefix : prefixes)
        EXPECT_TRUE(enumerated.count(prefix)) << utf8(prefix) << " composes keys that this test does not enumerate";

    for (const auto& [key, where] : used) {
        const int table = Localization::tableOf(utf8(key));
        EXPECT_TRUE(table >= 0 && table < supplementIndex)
            << utf8(key) << " (" << utf8(where) << ") stands in no table";
    }
}

// Formatting turns "%%" into one percent sign; a text shown as it stands would show both. So a text with
// placeholders writes a percent sign as "%%" and a text without any writes a plain "%".
TEST(TranslationTables, PercentSignsSuitHowTheTextIsShown)
{
    for (const char* name : tableNames) {
        const std::optional<QJsonObject> table = loadTable(name);
        ASSERT_TRUE(table) << name;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            for (auto text = texts.begin(); text != texts.end(); ++text) {
                const QString value = text.value().toString();
                const bool formatted = !placeholdersOf(value).isEmpty();
                QString rest = value;
                rest.remove(QStringLiteral("%%"));
                for (const QString& placeholder : placeholdersOf(value))
                    rest.remove(placeholder);
                if (formatted) {
                    EXPECT_FALSE(rest.contains(QLatin1Char('%'))) << utf8(it.key()) << ": " << utf8(value);
                } else {
                    EXPECT_FALSE(value.contains(QStringLiteral("%%"))) << utf8(it.key()) << ": " << utf8(value);
                }
            }
        }
    }
}

// Typographic punctuation: no typewriter double quotes or three dots in any language, no typewriter
// apostrophe in English, and French keeps a no-break space inside « » and before : ; ! ? (also when
// the sign opens a text that the code appends to another).
TEST(TranslationTables, TextsUseTypographicPunctuation)
{
    static const QRegularExpression frenchLoose(QStringLiteral("« | »|[^\\x{00A0}\\x{202F}][:;!?](\\s|$)|^[:;!?]"));
    for (const char* name : tableNames) {
        const std::optional<QJsonObject> table = loadTable(name);
        ASSERT_TRUE(table) << name;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QJsonObject texts = it.value().toObject();
            for (auto text = texts.begin(); text != texts.end(); ++text) {
                const QString value = text.value().toString();
                const std::string where = utf8(it.key()) + "/" + utf8(text.key()) + ": " + utf8(value);
                EXPECT_FALSE(value.contains(QLatin1Char('"'))) << where;
                EXPECT_FALSE(value.contains(QStringLiteral("..."))) << where;
                if (text.key() == QStringLiteral("en")) {
                    EXPECT_FALSE(value.contains(QLatin1Char('\''))) << where;
                }
                if (text.key() == QStringLiteral("fr")) {
                    EXPECT_FALSE(frenchLoose.match(value).hasMatch()) << where;
                }
            }
        }
    }
}

TEST(TranslationTables, DutchAddressesTheReaderAsU)
{
    // The Dutch texts speak to the reader formally ("Oud DNA op uw lijn"), never with je, jij or jullie.
    static const QRegularExpression informal(QStringLiteral("\\b(je|jij|jou|jouw|jullie|jezelf)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const char* name : tableNames) {
        const std::optional<QJsonObject> table = loadTable(name);
        ASSERT_TRUE(table) << name;
        for (auto it = table->begin(); it != table->end(); ++it) {
            const QString value = it.value().toObject().value(QStringLiteral("nl")).toString();
            EXPECT_FALSE(informal.match(value).hasMatch()) << utf8(it.key()) << ": " << utf8(value);
        }
    }
    EXPECT_EQ(Localization::t("aadr.title", AppLanguage::nl), QStringLiteral("Oud DNA op uw lijn"));
    EXPECT_EQ(Localization::t("aadr.none", AppLanguage::nl),
              QStringLiteral("Geen gepubliceerd oud monster deelt een herkenbare tak met u."));
}
