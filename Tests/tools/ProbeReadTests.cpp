// sorvid-probe read lists the summary's warning keys: a file cut in mid-record or inside its last field warns
// that it seems cut off, for a VCF, a BED file and a chip file of each vendor's layout; the whole file does
// not, with or without its final line break.

#include "ChipLayouts.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

std::string chipText(sample::ChipLayout layout)
{
    sample::TextSink out;
    sample::writeChipHeader(out, layout, {2023, 1, 9});
    const auto rules = sample::chipLayoutRules(layout);
    for (int i = 0; i < 40; ++i)
        sample::writeChipRow(out, rules, 1000 + std::uint64_t(i), std::to_string(1 + i % 22), 10'000 + 137 * i, "AG");
    return out.text();
}

/// The text without its final line break, cut two bytes into the second field of its last line.
std::string cutInLastRecord(std::string text)
{
    text.pop_back();
    const std::size_t lineStart = text.find_last_of('\n') + 1;
    text.resize(text.find_first_of("\t,", lineStart) + 3);
    return text;
}

/// The text without its final line break and the last byte of its last field.
std::string cutInLastField(std::string text)
{
    text.resize(text.size() - 2);
    return text;
}

QJsonObject read(const std::filesystem::path& file)
{
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    const test::ToolResult result =
        test::runTool(probe, {QStringLiteral("read"), QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

} // namespace

TEST(ProbeRead, ListsTheCutOffWarningOfAFileCutInMidRecord)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const sample::ChipLayout layout : sample::allChipLayouts)
        files.emplace_back(std::string("chip-") + sample::chipLayoutKey(layout)
                               + (sample::chipLayoutRules(layout).quoted ? ".csv" : ".txt"),
                           chipText(layout));
    std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n";
    std::string bed = "track name=callable\n";
    for (int i = 0; i < 40; ++i) {
        vcf += "1\t" + std::to_string(1000 + i * 50) + "\trs" + std::to_string(i)
             + "\tA\tG\t50\tPASS\tDP=9\tGT:DP\t0/1:9\n";
        bed += "chrY\t" + std::to_string(1000 * i) + '\t' + std::to_string(1000 * i + 500) + '\n';
    }
    files.emplace_back("calls.vcf", vcf);
    files.emplace_back("callable.bed", bed);

    test::TempDir dir;
    for (auto [name, text] : files) {
        SCOPED_TRACE(name);
        const auto file = dir / name;
        test::writeFile(file, text);
        const QJsonObject whole = read(file);
        ASSERT_TRUE(whole.value(QStringLiteral("warnings")).isArray());
        EXPECT_FALSE(whole.value(QStringLiteral("warnings")).toArray().contains(QStringLiteral("warning.fileCutOff")));
        const qint64 records = whole.value(QStringLiteral("totalRecords")).toInteger();
        EXPECT_EQ(records, 40);

        text.pop_back();
        test::writeFile(file, text);
        const QJsonObject unbroken = read(file);
        EXPECT_FALSE(
            unbroken.value(QStringLiteral("warnings")).toArray().contains(QStringLiteral("warning.fileCutOff")));
        EXPECT_EQ(unbroken.value(QStringLiteral("totalRecords")).toInteger(), records);
        text.push_back('\n');

        for (const std::string& cutText : {cutInLastRecord(text), cutInLastField(text)}) {
            SCOPED_TRACE(cutText.substr(cutText.find_last_of('\n') + 1));
            test::writeFile(file, cutText);
            const QJsonObject cut = read(file);
            EXPECT_TRUE(cut.value(QStringLiteral("warnings")).toArray().contains(QStringLiteral("warning.fileCutOff")));
            EXPECT_EQ(cut.value(QStringLiteral("totalRecords")).toInteger(), records - 1);
            EXPECT_FALSE(cut.value(QStringLiteral("chromosomeCounts")).toObject().contains(QStringLiteral("Unknown")));
        }
    }
}
