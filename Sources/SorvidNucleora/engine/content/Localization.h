#pragma once
// Every text a user sees is looked up by key in the current language at the moment it is shown.
//
// The tables are data files (Resources/texts/*.json, embedded by the build): the base table, then the
// additional, comparison, feature, workflow and round-four tables, searched in that order; the first table
// that holds a key answers. An entry that lacks the current language falls back to the French/Dutch
// supplement (for fr and nl), then to the entry's English text, then to the key itself. t() never formats:
// callers fill "%@" and "%d" with formatText().
//
// t() takes no lock and is safe from any thread: each table is built once, on first use, under a one-time
// initialisation; the language is an atomic read. The language is written on the main thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace sorvid {

class Settings;

enum class AppLanguage { de, en, fr, nl };
constexpr std::array<AppLanguage, 4> allAppLanguages{AppLanguage::de, AppLanguage::en, AppLanguage::fr,
                                                     AppLanguage::nl};

/// "de", "en", "fr", "nl".
QString rawValue(AppLanguage language);
/// One of the four codes exactly, case-sensitive; nullopt otherwise ("DE", "de-DE").
std::optional<AppLanguage> appLanguageFromRaw(const QString& raw);

class Localization : public QObject {
    Q_OBJECT
public:
    /// The one instance; created on first use, on the main thread, from Settings::shared().
    static Localization& shared();

    AppLanguage language() const { return AppLanguage(m_language.load(std::memory_order_acquire)); }

    /// Sets the language, stores it under "sorvid_language" (also when unchanged) and then emits
    /// languageChanged().
    void setLanguage(AppLanguage language);

    /// The text of key in the current language, by the lookup described above.
    static QString t(std::string_view key);
    /// The same in a given language, for tests and for texts written in a chosen language.
    static QString t(std::string_view key, AppLanguage language);

    /// The start language: a stored code that is one of the four, else the first two characters of the
    /// first preferred system language when they are one, else English.
    static AppLanguage startLanguage(const std::optional<QString>& stored, const QStringList& preferred);

    /// Every key of every table; for the probe and the tests.
    static QStringList allKeys();

    /// Where the key would be answered from, for the tests: 0 base .. 5 round four, 6 supplement only,
    /// -1 nowhere.
    static int tableOf(std::string_view key);

Q_SIGNALS:
    void languageChanged();

private:
    explicit Localization(Settings& settings);

    Settings& m_settings;
    std::atomic<int> m_language{int(AppLanguage::en)};
};

/// Shorthand for Localization::t(key).
inline QString t(std::string_view key)
{
    return Localization::t(key);
}
/// A key written in the code, t("summary"); without it a literal would fit both overloads below.
inline QString t(const char* key)
{
    return Localization::t(std::string_view(key));
}
inline QString t(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return Localization::t(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

/// Whether language writes the noun after an amount n in the singular: English, German and Dutch for exactly 1,
/// French for every amount below 2 ("0 fichier", "1,5 million").
bool readsAsOne(double n, AppLanguage language);

/// The key of a counted text. The text under key is the plural form; the tables may add key + ".one" (the
/// singular form) and key + ".zero" (a sentence without the count, or without the clause it would fill).
/// The zero key answers for n == 0 when the tables hold it, the one key when language reads n as one and the
/// tables hold it; otherwise key itself. A variant must be written in all four languages.
std::string countedKey(std::string_view key, double n, AppLanguage language);
/// t(countedKey(key, n, language), language), unformatted: callers fill it with formatText() as usual.
QString tCounted(std::string_view key, double n, AppLanguage language);
/// The same in the current language.
QString tCounted(std::string_view key, double n);

/// An ordinal number as the language writes it before a noun: "1." in English and German, "1e" in Dutch,
/// "1er" and "2ᵉ" in French.
QString ordinalNumber(int n, AppLanguage language);
/// The same in the current language.
QString ordinalNumber(int n);

/// "label: value" written with the language's colon: French sets a no-break space before it ("Taille : 17 Ko").
QString labelled(const QString& label, const QString& value, AppLanguage language);
/// The same in the current language.
QString labelled(const QString& label, const QString& value);

} // namespace sorvid
