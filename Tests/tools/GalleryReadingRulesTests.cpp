// The gallery's rule for what a German, French or Dutch page may show: figures with the language's decimal
// comma and dates with its names, while names that programs read keep their fixed form.

#include "ReadingConventions.h"

#include <gtest/gtest.h>

using namespace sorvid::gallery;

TEST(GalleryReadingRules, NamesDecimalPointsAndEnglishDatesAndLetsFixedFormsPass)
{
    struct Case {
        const char* text;
        const char* language;
        QStringList faults;
    };
    const auto point = [](const char* figure) {
        return QStringLiteral("figure with a decimal point \"%1\"").arg(QString::fromUtf8(figure));
    };
    const auto english = [](const char* name) {
        return QStringLiteral("English name \"%1\"").arg(QString::fromUtf8(name));
    };
    const Case cases[] = {
        // decimals written with a point, as the system or a fixed format would write them
        {"Qualität 99.3 %", "de", {point("99.3")}},
        {"213.9 cM über 12 Segmente", "de", {point("213.9")}},
        {"Qualité : 99.3 %, −0.5 et -1.25", "fr", {point("99.3"), point("0.5"), point("1.25")}},
        {"1,549.2 cM", "de", {point("549.2")}},
        // the language's own forms: a point groups thousands in German and Dutch, never in French
        {"1.549,2 cM · 74.026 SNPs", "de", {}},
        {"74.026 SNPs", "nl", {}},
        {"74.026 SNP", "fr", {point("74.026")}},
        {"1 549,2 cM", "fr", {}},
        // English names of days and months; the German names of April to November are the same words
        {"Erstellt am Tuesday, 29 December 2026", "de", {english("Tuesday"), english("December")}},
        {"Am 3. April und im August", "de", {}},
        {"le 3 April", "fr", {english("April")}},
        // forms that programs read pass: versions, builds, file names, coordinates, haplogroups
        {"GRCh37.p13, v5.2, Version 2.1, Shared cM Project 4.0, sorvid-sample 1.0, 1.4.2", "de", {}},
        {"genome_v5.txt, Bericht 2.1.pdf, data.2.vcf.gz, chr1:10.5, R-M269, H1a1, rs1234", "fr", {}},
        // English asks nothing of this rule
        {"99.3 % on Tuesday", "en", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foreignConventionsIn(QString::fromUtf8(c.text), QString::fromLatin1(c.language)), c.faults)
            << c.text << " in " << c.language;
}
