// Failure descriptions as a person reads them: the engine's texts translated into the window's language,
// arguments kept, unknown texts unchanged.

#include "engine/content/FailureText.h"
#include "engine/foundation/FileStreamingError.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

QJsonObject failureTable()
{
    QFile file(QStringLiteral(":/texts/failures.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString withArguments(QString text, const QStringList& arguments)
{
    for (const QString& argument : arguments)
        text.replace(text.indexOf(QStringLiteral("%@")), 2, argument);
    return text;
}

/// A description, the language it is read in, and what the person reads.
struct Case {
    QString description;
    AppLanguage language;
    QString expected;
};

template <std::size_t N>
void expectTranslations(const Case (&cases)[N])
{
    for (const Case& c : cases)
        EXPECT_EQ(localizedFailure(c.description, c.language), c.expected)
            << c.description.toStdString() << " in " << rawValue(c.language).toStdString();
}

} // namespace

TEST(FailureText, TranslatesKnownDescriptions)
{
    const QString invalid = FileStreamingError::invalidFormat(QStringLiteral("Download fehlgeschlagen.")).description();
    const QString unknownDetail = FileStreamingError::invalidFormat(QStringLiteral("Spalte 7 fehlt")).description();
    const QString cannotOpen = FileStreamingError::cannotOpenFile().description();
    const QString nested =
        QStringLiteral("PDF konnte nicht gespeichert werden. Cannot save Bericht: 2.pdf: Permission denied");
    const Case cases[] = {
        // plain
        {cannotOpen, AppLanguage::de, QStringLiteral("Datei konnte nicht geöffnet werden")},
        {cannotOpen, AppLanguage::en, QStringLiteral("The file could not be opened")},
        {cannotOpen, AppLanguage::fr, QStringLiteral("Impossible d’ouvrir le fichier")},
        {cannotOpen, AppLanguage::nl, QStringLiteral("Het bestand kon niet worden geopend")},
        {QStringLiteral("Not enough memory"), AppLanguage::de, QStringLiteral("Nicht genug Arbeitsspeicher")},
        {QStringLiteral("Not enough memory"), AppLanguage::en, QStringLiteral("Not enough memory")},
        // with arguments
        {QStringLiteral("Die Datei Anna.csv wurde nicht gefunden."), AppLanguage::en,
         QStringLiteral("The file Anna.csv was not found.")},
        {QStringLiteral("Download failed (HTTP 404)."), AppLanguage::fr,
         QStringLiteral("Échec du téléchargement (HTTP 404).")},
        {QStringLiteral("The download ended after 10 of 20 bytes."), AppLanguage::nl,
         QStringLiteral("De download stopte na 10 van 20 bytes.")},
        {QStringLiteral("Die Sequenz ist mit 90000 Basen zu lang für die Ausrichtung an der mtDNA-Referenz (rCRS); "
                        "höchstens 60000 Basen."),
         AppLanguage::fr,
         QStringLiteral("Avec 90\u202f000 bases, la séquence est trop longue pour être alignée sur la référence mtDNA "
                        "(rCRS)\u00a0; 60\u202f000 bases au plus.")},
        // the bounds of archives, trees and installs, with their figures in the language's conventions
        {QStringLiteral("The archive holds more than 10000 entries; it is not unpacked."), AppLanguage::de,
         QStringLiteral("Das Archiv enthält mehr als 10.000 Einträge; es wird nicht entpackt.")},
        {QStringLiteral("The archive holds more than 10000 entries; it is not unpacked."), AppLanguage::en,
         QStringLiteral("The archive holds more than 10,000 entries; it is not unpacked.")},
        {QStringLiteral("The archive's directory is larger than 10000 entries may take; it is not unpacked."),
         AppLanguage::de,
         QStringLiteral("Das Inhaltsverzeichnis des Archivs ist größer, als 10.000 Einträge beanspruchen dürfen; es "
                        "wird nicht entpackt.")},
        {QStringLiteral("Der Server hat 2.5 Sekunden lang nichts gesendet."), AppLanguage::de,
         QStringLiteral("Der Server hat 2,5 Sekunden lang nichts gesendet.")},
        {QStringLiteral("The download ended after 1549 of 200000 bytes."), AppLanguage::fr,
         QStringLiteral("Le téléchargement s’est arrêté après 1\u202f549 octets sur 200\u202f000.")},
        // a node of a tree file is named as the file names it
        {QStringLiteral("Ungültiger Elternknoten 12345 für Knoten 67890."), AppLanguage::en,
         QStringLiteral("Invalid parent node 12345 for node 67890.")},
        {FileStreamingError::invalidFormat(
             QStringLiteral("The file would install 513 MB, more than the 512 MB that are read back; it is not "
                            "installed."))
             .description(),
         AppLanguage::nl,
         QStringLiteral("Ongeldige bestandsindeling: Het bestand zou 513 MB installeren, meer dan de 512 MB die worden "
                        "teruggelezen; het wordt niet geïnstalleerd.")},
        // a prefix and a detail
        {invalid, AppLanguage::de, QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen.")},
        {invalid, AppLanguage::en, QStringLiteral("Invalid file format: Download failed.")},
        {invalid, AppLanguage::fr, QStringLiteral("Format de fichier non valide\u00a0: Échec du téléchargement.")},
        {invalid, AppLanguage::nl, QStringLiteral("Ongeldige bestandsindeling: Downloaden mislukt.")},
        {unknownDetail, AppLanguage::en, QStringLiteral("Invalid file format: Spalte 7 fehlt")},
        {unknownDetail, AppLanguage::fr, QStringLiteral("Format de fichier non valide\u00a0: Spalte 7 fehlt")},
        // a detail that holds a file name with a colon and the system's reason
        {nested, AppLanguage::de,
         QStringLiteral("PDF konnte nicht gespeichert werden. Bericht: 2.pdf kann nicht gespeichert werden: Keine "
                        "Berechtigung")},
        {nested, AppLanguage::nl,
         QStringLiteral("De pdf kon niet worden bewaard. Bericht: 2.pdf kan niet worden bewaard: Toegang geweigerd")},
        // unknown texts stay as they are
        {QStringLiteral("Etwas ganz Neues ging schief"), AppLanguage::en,
         QStringLiteral("Etwas ganz Neues ging schief")},
        {QStringLiteral("Something else broke"), AppLanguage::fr, QStringLiteral("Something else broke")},
        {QStringLiteral("cancelled"), AppLanguage::nl, QStringLiteral("cancelled")},
        {QString(), AppLanguage::nl, QString()},
    };
    expectTranslations(cases);
}

// The updater writes English into its status file and log; the application reads its reasons in the
// window's language, the payload of a reason and the system's words inside it included.
TEST(FailureText, TranslatesTheUpdatersReasons)
{
    const QString plain = QStringLiteral("Sorvid Nucleora did not terminate in time.");
    const QString payload =
        QStringLiteral("The update DMG is invalid: The disk image holds an unsafe path: ../Library");
    const QString argument = QStringLiteral("Sorvid Nucleora ended at once (signal 11).");
    const QString kept = QStringLiteral("The application could not be replaced: Permission denied. The previous app "
                                        "is kept at /Applications/.sorvid-update-1.app.");
    const Case cases[] = {
        {plain, AppLanguage::de, QStringLiteral("Sorvid Nucleora wurde nicht rechtzeitig beendet.")},
        {plain, AppLanguage::en, plain},
        {plain, AppLanguage::fr, QStringLiteral("Sorvid Nucleora ne s’est pas fermé à temps.")},
        {plain, AppLanguage::nl, QStringLiteral("Sorvid Nucleora is niet op tijd afgesloten.")},
        {payload, AppLanguage::de,
         QStringLiteral("Das Update-DMG ist ungültig: Das Festplattenimage enthält einen unsicheren Pfad: ../Library")},
        {payload, AppLanguage::en, payload},
        {payload, AppLanguage::fr,
         QStringLiteral("Le DMG de la mise à jour n’est pas valide\u00a0: L’image disque contient un chemin "
                        "dangereux\u00a0: ../Library")},
        {payload, AppLanguage::nl,
         QStringLiteral("De DMG van de update is ongeldig: De schijfkopie bevat een onveilig pad: ../Library")},
        {argument, AppLanguage::de, QStringLiteral("Sorvid Nucleora wurde sofort wieder beendet (Signal 11).")},
        {argument, AppLanguage::en, argument},
        {argument, AppLanguage::fr, QStringLiteral("Sorvid Nucleora s’est arrêté aussitôt (signal 11).")},
        {argument, AppLanguage::nl, QStringLiteral("Sorvid Nucleora stopte meteen weer (signaal 11).")},
        // a system's reason in front of a sentence of the updater's own
        {kept, AppLanguage::de,
         QStringLiteral("Das Programm konnte nicht ersetzt werden: Keine Berechtigung. Das bisherige Programm bleibt "
                        "unter /Applications/.sorvid-update-1.app erhalten.")},
        {kept, AppLanguage::nl,
         QStringLiteral("Het programma kon niet worden vervangen: Toegang geweigerd. Het vorige programma staat nog "
                        "in /Applications/.sorvid-update-1.app.")},
        // the log line of an updater that ended before it was ready
        {QStringLiteral("SorvidNucleoraUpdater: The install plan is not a JSON object."), AppLanguage::fr,
         QStringLiteral("SorvidNucleoraUpdater\u00a0: Le plan d’installation n’est pas un objet JSON.")},
        // the address named in the check reads as one sentence, not as an English word in a German one
        {QStringLiteral("The download address is not an HTTPS address: http://example.org/u.iso"), AppLanguage::de,
         QStringLiteral("Die Download-Adresse ist keine HTTPS-Adresse: http://example.org/u.iso")},
    };
    expectTranslations(cases);
}

// Every entry, written in German or in English with arguments filled in, reads as that same entry in each
// language: no entry is taken for another, and German texts come back word for word.
TEST(FailureText, EveryEntryIsFoundAsItself)
{
    const QJsonObject table = failureTable();
    ASSERT_EQ(int(table.size()), failureTextCount());
    ASSERT_GT(table.size(), 0);
    const QStringList arguments{QStringLiteral("chr7.txt"), QStringLiteral("42")};
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QJsonObject texts = it.value().toObject();
        for (const char* source : {"de", "en"}) {
            const QString description = withArguments(texts.value(QLatin1String(source)).toString(), arguments);
            for (AppLanguage language : allAppLanguages) {
                EXPECT_EQ(localizedFailure(description, language),
                          withArguments(texts.value(rawValue(language)).toString(), arguments))
                    << it.key().toStdString() << " from " << source << " in " << rawValue(language).toStdString();
            }
        }
    }
}

TEST(FailureText, EntriesAgreeOnTheirArguments)
{
    const QJsonObject table = failureTable();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QJsonObject texts = it.value().toObject();
        QString german = texts.value(QStringLiteral("de")).toString();
        EXPECT_FALSE(german.remove(QStringLiteral("%@")).trimmed().isEmpty()) << it.key().toStdString();
        for (AppLanguage language : allAppLanguages) {
            const QString text = texts.value(rawValue(language)).toString();
            EXPECT_FALSE(text.isEmpty()) << it.key().toStdString() << " lacks " << rawValue(language).toStdString();
            EXPECT_EQ(text.count(QStringLiteral("%@")),
                      texts.value(QStringLiteral("de")).toString().count(QStringLiteral("%@")))
                << it.key().toStdString() << " in " << rawValue(language).toStdString();
        }
    }
}
