#include "engine/foundation/DataFolderModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorvid;

namespace {

DNAFileSummary summary(DNAFileKind kind, const char* name, const char* folder = "",
                       std::optional<QString> product = std::nullopt)
{
    DNAFileSummary s;
    s.url = s.id = std::filesystem::path("/data") / folder / name;
    s.name = QString::fromUtf8(name);
    s.kind = kind;
    s.relativeFolder = QString::fromUtf8(folder);
    s.provenance.product = std::move(product);
    return s;
}

} // namespace

TEST(DataFolderModel, KindRawValuesAreExactCaseNames)
{
    for (DNAFileKind kind : allDNAFileKinds)
        EXPECT_EQ(dnaFileKindFromRaw(rawValue(kind)), kind);
    EXPECT_EQ(rawValue(DNAFileKind::yDNA), QStringLiteral("yDNA"));
    for (const char* raw : {"YDNA", "Autosomal", "", "unknown "})
        EXPECT_EQ(dnaFileKindFromRaw(QString::fromUtf8(raw)), std::nullopt) << raw;

    EXPECT_EQ(confidenceFromRaw(3), FileProvenance::Confidence::high);
    EXPECT_EQ(confidenceFromRaw(4), std::nullopt);
    EXPECT_EQ(confidenceFromRaw(-1), std::nullopt);
    EXPECT_LT(FileProvenance::Confidence::low, FileProvenance::Confidence::medium);
    EXPECT_LT(FileProvenance::Confidence::medium, FileProvenance::Confidence::high);
}

TEST(DataFolderModel, TypeCode)
{
    struct Case {
        DNAFileSummary file;
        const char* expected;
    };
    const Case cases[] = {
        {summary(DNAFileKind::autosomal, "kit.csv"), "atDNA"},
        {summary(DNAFileKind::mitochondrial, "kit.fasta"), "mtDNA"},
        {summary(DNAFileKind::yDNA, "kit_BigY_Named.csv"), "Big Y"},
        {summary(DNAFileKind::yDNA, "reads.bam"), "Big Y"},
        {summary(DNAFileKind::yDNA, "Reads.CRAM"), "Big Y"},
        {summary(DNAFileKind::yDNA, "kit.csv", "", QStringLiteral("Y-STR (DYS)")), "Y-STR"},
        {summary(DNAFileKind::yDNA, "SNP_Results_B123_01-02-2023.csv"), "Y-SNP"},
        {summary(DNAFileKind::yDNA, "kit.csv"), "Y-DNA"},
        {summary(DNAFileKind::regions, "callable.bed", "Anna/Y-DNA"), "Big Y"},
        {summary(DNAFileKind::regions, "callable.bed", "Anna"), "BED"},
        {summary(DNAFileKind::regions, "Big-Y callable.bed", "Anna"), "Big Y"},
        // For sequence data only the folder counts.
        {summary(DNAFileKind::sequence, "BigY.fasta", "Anna"), "Seq."},
        {summary(DNAFileKind::sequence, "x.fasta", "Anna/BigY"), "Big Y"},
        {summary(DNAFileKind::unknown, "chromosome_browser_matches.csv"), "segments"},
        {summary(DNAFileKind::unknown, "notes.txt"), "~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.file.typeCode(), QString::fromUtf8(c.expected)) << c.file.name.toStdString();
}

TEST(DataFolderModel, SortValuesOfMissingFields)
{
    DNAFileSummary s = summary(DNAFileKind::autosomal, "kit.csv");
    EXPECT_EQ(s.providerSortValue(), QStringLiteral("~"));
    const QDateTime undated = s.modifiedSortValue();
    EXPECT_TRUE(undated.isValid());
    s.modifiedAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_LT(undated, s.modifiedSortValue());
    s.provenance.provider = QStringLiteral("23andMe");
    EXPECT_EQ(s.providerSortValue(), QStringLiteral("23andMe"));
}

TEST(DataFolderModel, EvidenceIsCutAndKeptOnce)
{
    FileProvenance p;
    p.add(QStringLiteral("evidence.fileName"), QStringLiteral("a.csv"));
    p.add(QStringLiteral("evidence.fileName"), QStringLiteral("a.csv"));
    p.add(QStringLiteral("evidence.columns"), QStringLiteral("a.csv"));
    EXPECT_EQ(p.evidence.size(), 2u);

    const QString longDetail = QString(300, QLatin1Char('x'));
    p.add(QStringLiteral("evidence.columns"), longDetail);
    p.add(QStringLiteral("evidence.columns"), longDetail);
    p.add(QStringLiteral("evidence.columns"), longDetail.left(240));
    ASSERT_EQ(p.evidence.size(), 3u);
    EXPECT_EQ(p.evidence.back().detail, longDetail.left(240));

    // Characters as people count them: a letter with a combining accent is one.
    const QString accented = QString(250, QLatin1Char('e')).replace(0, 1, QStringLiteral("e\u0301"));
    p.add(QStringLiteral("evidence.fileHeader"), accented);
    EXPECT_EQ(p.evidence.back().detail.size(), 241);
}

TEST(DataFolderModel, EqualityAndHashCoverEveryField)
{
    DNAFileSummary a = summary(DNAFileKind::yDNA, "reads.bam", "Anna", QStringLiteral("Big Y"));
    a.provenance.add(QStringLiteral("evidence.fileName"), QStringLiteral("reads.bam"));
    a.modifiedAt = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    const std::hash<DNAFileSummary> hash;
    DNAFileSummary b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hash(a), hash(b));

    const std::function<void(DNAFileSummary&)> changes[] = {
        [](DNAFileSummary& s) { s.isPossibleDuplicate = true; },
        [](DNAFileSummary& s) { s.provenance.confidence = FileProvenance::Confidence::low; },
        [](DNAFileSummary& s) { s.provenance.product.reset(); },
        [](DNAFileSummary& s) { s.provenance.product = QString(); },
        [](DNAFileSummary& s) { s.provenance.evidence.clear(); },
        [](DNAFileSummary& s) { s.records = 0; },
        [](DNAFileSummary& s) { s.modifiedAt.reset(); },
        [](DNAFileSummary& s) { s.archiveURL = "/data/Anna/kit.zip"; },
        [](DNAFileSummary& s) { s.kind = DNAFileKind::sequence; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        b = a;
        changes[i](b);
        EXPECT_NE(a, b) << i;
        EXPECT_NE(hash(a), hash(b)) << i;
    }

    // Paths are equal part by part, and hash so.
    b = a;
    b.url = b.id = "/data//Anna/reads.bam";
    EXPECT_EQ(a, b);
    EXPECT_EQ(hash(a), hash(b));

    // An absent text and an empty one are different findings.
    a.provenance.kitNumber.reset();
    b = a;
    b.provenance.kitNumber = QString();
    EXPECT_NE(a, b);
    EXPECT_NE(hash(a), hash(b));
}

TEST(FileProvenance, CreationDateIsWrittenInTheLanguagesNumericForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Mon Jun 19 10:42:07 2023", "19.06.2023 10:42:07"},
        {"Sat Mar  4 09:31:02 2020", "04.03.2020 09:31:02"},
        {"Fri Feb 30 09:31:02 2020", "Fri Feb 30 09:31:02 2020"}, // no such day: shown as the file wrote it
        {"2023-04-15", "15.04.2023"},
        {"2023-04-15T08:30", "15.04.2023 08:30"},
        {"07/12/2023 09:15:30 UTC", "12.07.2023 09:15:30 UTC"},
        {"13/12/2023", "13/12/2023"}, // no thirteenth month: not guessed at
        {"April 2023", "April 2023"},
    };
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(creationDateText(QString::fromUtf8(raw), QStringLiteral("de")), QString::fromUtf8(shown)) << raw;
}
