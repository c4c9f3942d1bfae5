// The invented family from the sample tool, taken through the analyzer with the real readers: every file
// is listed, every listed file loads with as many records as the family's truth says it holds, the zipped
// kit loads exactly as its plain copy does, and not one byte of the folder changes.

#include "engine/foundation/ContentReaders.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

std::map<std::string, QByteArray> sha256OfEveryFile(const fs::path& folder)
{
    std::map<std::string, QByteArray> sums;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            sums[fs::relative(entry.path(), folder).string()] =
                QCryptographicHash::hash(test::readFile(entry.path()), QCryptographicHash::Sha256);
    return sums;
}

// What the truth says one listed entry holds.
struct Expected {
    QString type;
    std::int64_t records = 0;
    QString member; ///< for a file inside an archive: its name there
    std::int64_t bases = 0; ///< of a FASTA file, all its sequences together
};

std::int64_t sumOf(const QJsonObject& counts)
{
    std::int64_t sum = 0;
    for (const QJsonValue& count : counts)
        sum += count.toInteger();
    return sum;
}

// Keyed by the path below the data folder (for an archive, the archive's path).
std::map<QString, Expected> expectedEntries(const QJsonObject& truth)
{
    std::map<QString, Expected> entries;
    for (const QJsonValue& person : truth[u"people"].toArray()) {
        for (const QJsonValue& value : person[u"files"].toArray()) {
            const QJsonObject file = value.toObject();
            Expected e;
            e.type = file[u"type"].toString();
            e.member = file[u"member"].toString();
            e.bases = file[u"length"].toInteger();
            if (e.type == u"chip")
                e.records = file[u"markers"].toInteger();
            else if (e.type == u"vcf" || e.type == u"bigYVCF")
                e.records = file[u"sites"].toInteger();
            else if (e.type == u"bam")
                e.records = sumOf(file[u"mapped"].toObject());
            else if (e.type == u"bed")
                e.records = file[u"regions"].toInteger();
            else if (e.type == u"fasta")
                e.records = file[u"covered"].toArray().size(); // a sequence for each range read
            else if (e.type == u"ysnp" || e.type == u"ystr" || e.type == u"bigYPrivateVariants")
                e.records = file[u"rows"].toInteger();
            else if (e.type == u"bigYMatches")
                e.records = file[u"matches"].toInteger();
            else
                ADD_FAILURE() << "a file type the test does not know: " << e.type.toStdString();
            entries[file[u"path"].toString()] = e;
            // The index is listed on its own and reads its BAM.
            if (file.contains(u"index"))
                entries[file[u"index"].toString()] = e;
        }
    }
    return entries;
}

QString relativeName(const fs::path& file, const fs::path& folder)
{
    return toQString(fs::relative(file, folder));
}

} // namespace

TEST(SampleFamily, EveryFileLoadsThroughTheAnalyzerAndNothingChanges)
{
    test::TempDir dir;
    const fs::path family = dir / "family";
    const test::ToolResult written = test::writeSampleFamily(family, 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QJsonObject truth = QJsonDocument::fromJson(test::readFile(family / "truth.json")).object();
    const std::map<QString, Expected> expected = expectedEntries(truth);
    ASSERT_FALSE(expected.empty());
    const auto before = sha256OfEveryFile(family);

    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    analyzer.load(family);
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
    ASSERT_EQ(analyzer.dataDirectory(), family);

    // Exactly the family's files are listed (the truth file is no DNA file).
    const std::vector<DNAFileSummary> listed = analyzer.overview().files;
    std::set<QString> seen;
    for (const DNAFileSummary& file : listed)
        seen.insert(relativeName(file.archiveURL.value_or(file.url), family));
    std::set<QString> wanted;
    for (const auto& [path, e] : expected)
        wanted.insert(path);
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(listed.size(), expected.size());

    LoadedContentPtr zipped;
    fs::path zipArchive;
    QString zipMember;
    for (const DNAFileSummary& file : listed) {
        const QString where = relativeName(file.archiveURL.value_or(file.url), family);
        SCOPED_TRACE(where.toStdString());
        const auto found = expected.find(where);
        ASSERT_NE(found, expected.end());
        const Expected& e = found->second;
        if (file.archiveURL) {
            EXPECT_EQ(file.name, toQString(file.archiveURL->filename()) + QStringLiteral(" \u203A ") + e.member);
            zipArchive = *file.archiveURL;
            zipMember = e.member;
        }

        analyzer.select(file.url);
        analyzer.loadFile(file);
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoadingFile(); }, std::chrono::seconds(60)));
        EXPECT_EQ(analyzer.errorMessage(), std::nullopt);
        ASSERT_NE(analyzer.loadedContent(), nullptr);
        const DatasetSummary& summary = analyzer.loadedContent()->summary();
        EXPECT_EQ(summary.totalRecords, e.records);
        if (e.type == u"fasta") {
            const auto& fasta = std::get<FastaContent>(analyzer.loadedContent()->value);
            std::int64_t bases = 0;
            for (const auto& sequence : fasta.sequences)
                bases += sequence.length;
            EXPECT_EQ(bases, e.bases);
        }
        // The list shows what the read learned.
        ASSERT_TRUE(analyzer.selected().has_value());
        EXPECT_TRUE(analyzer.selected()->isLoaded);
        EXPECT_EQ(analyzer.selected()->records, e.records);
        if (file.archiveURL)
            zipped = analyzer.loadedContent();
    }

    // The kit inside the ZIP loads the same records as the member written out plainly by unzip.
    ASSERT_NE(zipped, nullptr) << "the sample has no zipped kit";
    const test::ToolResult member =
        test::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), toQString(zipArchive), zipMember});
    ASSERT_EQ(member.exitCode, 0) << member.err.toStdString();
    const fs::path plain = dir / "plain" / zipMember.toStdString();
    test::writeBytes(plain, member.out);
    const LoadedContent direct = contentReaderFor(plain).read(
        plain, [](double) {}, [] { return false; });
    EXPECT_EQ(zipped->summary(), direct.summary());
    const auto& fromZip = *std::get<VariantsContent>(zipped->value).records;
    const auto& fromPlain = *std::get<VariantsContent>(direct.value).records;
    ASSERT_EQ(fromZip.size(), fromPlain.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fromZip.size(); ++i)
        differing += fromZip[i] == fromPlain[i] ? 0 : 1;
    EXPECT_EQ(differing, 0u);

    EXPECT_EQ(sha256OfEveryFile(family), before);
}
