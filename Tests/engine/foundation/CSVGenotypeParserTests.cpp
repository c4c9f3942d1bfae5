#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sorvid;

namespace {

LoadedContent readChip(const std::filesystem::path& file)
{
    return CSVGenotypeParser().read(file, noProgress, [] { return false; });
}

const VariantsContent& variants(const LoadedContent& content)
{
    return std::get<VariantsContent>(content.value);
}

// One invented person: the same eight markers as each vendor layout writes them.
struct Marker {
    std::string name, chromosome;
    std::int64_t position;
    std::string genotype;
    bool noCall;
};
const std::vector<Marker> person = {
    {"rs1000001", "1", 752566, "AA", false},   {"rs1000002", "1", 776546, "AG", false},
    {"rs1000003", "1", 798959, "--", true},    {"rs1000004", "2", 846808, "CT", false},
    {"rs1000005", "22", 1500000, "GG", false}, {"i7000001", "X", 2000000, "AC", false},
    {"rs1000006", "XY", 2600000, "TT", false}, {"rs1000007", "MT", 709, "GG", false},
};

const std::string tabLayout = "# This data file was generated for a test person.\n"
                              "# Build 37, positions are 1-based.\n"
                              "#\n"
                              "# rsid\tchromosome\tposition\tgenotype\n"
                              "rs1000001\t1\t752566\tAA\n"
                              "rs1000002\t1\t776546\tAG\n"
                              "rs1000003\t1\t798959\t--\n"
                              "rs1000004\t2\t846808\tCT\n"
                              "rs1000005\t22\t1500000\tGG\n"
                              "i7000001\tX\t2000000\tAC\n"
                              "rs1000006\tXY\t2600000\tTT\n"
                              "rs1000007\tMT\t709\tGG\n";

const std::string alleleLayout = "#Raw data download for a test person\n"
                                 "#Chromosomes 23 X, 24 Y, 25 pseudo-autosomal, 26 mitochondrial\n"
                                 "rsid\tchromosome\tposition\tallele1\tallele2\n"
                                 "rs1000001\t1\t752566\tA\tA\n"
                                 "rs1000002\t1\t776546\tA\tG\n"
                                 "rs1000003\t1\t798959\t0\t0\n"
                                 "rs1000004\t2\t846808\tC\tT\n"
                                 "rs1000005\t22\t1500000\tG\tG\n"
                                 "i7000001\t23\t2000000\tA\tC\n"
                                 "rs1000006\t25\t2600000\tT\tT\n"
                                 "rs1000007\t26\t709\tG\tG\n";

const std::string quotedLayout = "RSID,CHROMOSOME,POSITION,RESULT\n"
                                 "\"rs1000001\",\"1\",\"752566\",\"AA\"\n"
                                 "\"rs1000002\",\"1\",\"776546\",\"AG\"\n"
                                 "\"rs1000003\",\"1\",\"798959\",\"--\"\n"
                                 "\"rs1000004\",\"2\",\"846808\",\"CT\"\n"
                                 "\"rs1000005\",\"22\",\"1500000\",\"GG\"\n"
                                 "\"i7000001\",\"X\",\"2000000\",\"AC\"\n"
                                 "\"rs1000006\",\"XY\",\"2600000\",\"TT\"\n"
                                 "\"rs1000007\",\"MT\",\"709\",\"GG\"\n";

const std::string commentedCSVLayout = "##fileformat=chip raw data\n"
                                       "##format: RSID,CHROMOSOME,POSITION,RESULT\n"
                                       "# a test person\n"
                                       "RSID,CHROMOSOME,POSITION,RESULT\n"
                                       "rs1000001,1,752566,AA\n"
                                       "rs1000002,chr1,776546,AG\n"
                                       "rs1000003,1,798959,--\n"
                                       "rs1000004,2,846808,CT\n"
                                       "rs1000005,22,1500000,GG\n"
                                       "i7000001,X,2000000,AC\n"
                                       "rs1000006,XY,2600000,TT\n"
                                       "rs1000007,MT,709,GG\n";

void writeGzip(const std::filesystem::path& path, const std::string& text)
{
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), unsigned(text.size())), int(text.size()));
    ASSERT_EQ(gzclose(out), Z_OK);
}

std::string withCRLF(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

} // namespace

TEST(CSVGenotypeParser, EveryVendorLayoutAndEncodingGivesTheSamePerson)
{
    const std::vector<std::pair<std::string, std::string>> layouts = {
        {"tab", tabLayout}, {"alleles", alleleLayout}, {"quoted", quotedLayout}, {"commented", commentedCSVLayout}};
    const std::vector<std::pair<std::string, std::string (*)(const std::string&)>> encodings = {
        {"plain", [](const std::string& t) { return t; }},
        {"crlf", withCRLF},
        {"bom", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
        {"bom-crlf", [](const std::string& t) { return "\xEF\xBB\xBF" + withCRLF(t); }},
    };
    test::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (const auto& [layoutName, text] : layouts) {
        for (const auto& [encodingName, encode] : encodings) {
            files.push_back(dir / (layoutName + "-" + encodingName + ".txt"));
            test::writeFile(files.back(), encode(text));
            // A gzipped kit reaches the reader through its unpacked copy in the extraction cache.
            const auto archive = dir / (layoutName + "-" + encodingName + "-gzip.txt.gz");
            writeGzip(archive, encode(text));
            const auto unpacked = ArchiveExtractor::extract(archive);
            ASSERT_EQ(unpacked.size(), 1u);
            files.push_back(unpacked.front());
        }
    }
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const LoadedContent content = readChip(file);
        ASSERT_TRUE(std::holds_alternative<VariantsContent>(content.value));
        const VariantList& records = *variants(content).records;
        ASSERT_EQ(records.size(), person.size());
        for (std::size_t i = 0; i < person.size(); ++i) {
            const GenomicVariantRecord record = records[i];
            EXPECT_EQ(record.id, std::int64_t(i));
            EXPECT_EQ(record.name, person[i].name);
            EXPECT_EQ(record.chromosome, person[i].chromosome);
            EXPECT_EQ(record.position, person[i].position);
            EXPECT_EQ(record.genotype, person[i].genotype);
            EXPECT_EQ(record.isNoCall, person[i].noCall);
            EXPECT_TRUE(record.extraFields.empty());
            // The location re-reads the record's own line, without the CR of a CRLF file.
            const auto raw = FileStreamingReader::readLine(file, record.location);
            ASSERT_TRUE(raw);
            EXPECT_TRUE(raw->startsWith(QString::fromStdString(person[i].name))
                        || raw->startsWith(QStringLiteral("\"") + QString::fromStdString(person[i].name)))
                << raw->toStdString();
            EXPECT_FALSE(raw->endsWith(QLatin1Char('\r')));
        }
        const DatasetSummary& summary = content.summary();
        EXPECT_EQ(summary.kind, DNAFileKind::autosomal);
        EXPECT_EQ(summary.totalRecords, 8);
        EXPECT_EQ(summary.noCallCount, 1);
        EXPECT_EQ(summary.warnings, std::vector<QString>{});
        std::vector<QString> order;
        for (const auto& [chrom, count] : summary.chromosomeCounts)
            order.push_back(chrom);
        EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("22"),
                                               QStringLiteral("MT"), QStringLiteral("X"), QStringLiteral("XY")}));
        EXPECT_EQ(summary.chromosomeCounts.front().second, 3);
    }
}

TEST(CSVGenotypeParser, HeaderFromCommentLineAndSummaryAttributes)
{
    test::TempDir dir;
    const auto file = dir / "kit.txt";
    test::writeFile(file, tabLayout);
    const DatasetSummary summary = readChip(file).summary();
    EXPECT_EQ(summary.formatName, QStringLiteral("TSV"));
    ASSERT_EQ(summary.headerAttributes.size(), 3u);
    EXPECT_EQ(summary.headerAttributes[0], (std::pair{QStringLiteral("Delimiter"), QStringLiteral("Tab (\\t)")}));
    EXPECT_EQ(summary.headerAttributes[1],
              (std::pair{QStringLiteral("Header Columns"), QStringLiteral("rsid, chromosome, position, genotype")}));
    EXPECT_EQ(summary.headerAttributes[2].second,
              QStringLiteral("# This data file was generated for a test person. | # Build 37, positions are "
                             "1-based. | #"));

    const auto quoted = dir / "quoted.csv";
    test::writeFile(quoted, quotedLayout);
    const DatasetSummary csv = readChip(quoted).summary();
    EXPECT_EQ(csv.formatName, QStringLiteral("CSV"));
    EXPECT_EQ(csv.headerAttributes[0].second, QStringLiteral(","));
    EXPECT_EQ(csv.headerAttributes.size(), 2u); // no comment line, no "Source Comments"
}

TEST(CSVGenotypeParser, HeaderCandidate)
{
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral("# rsid\tchromosome\tposition\tgenotype"),
         QStringLiteral("rsid\tchromosome\tposition\tgenotype")},
        {QStringLiteral("##\t \"RSID\";\"Chr\";\"Pos\";\"Allele1\"  "),
         QStringLiteral("\"RSID\";\"Chr\";\"Pos\";\"Allele1\"")},
        {QStringLiteral("#marker, chrom , position, result"), QStringLiteral("marker, chrom , position, result")},
        {QStringLiteral("#rsid,             chromosome,position,\"       genotype\""),
         QStringLiteral("rsid,             chromosome,position,\"       genotype\"")},
        // However wide the padding inside the quotes, the name is what counts.
        {QStringLiteral("#rsid,chromosome,position,\"                    genotype                    \""),
         QStringLiteral("rsid,chromosome,position,\"                    genotype                    \"")},
        {QStringLiteral("#rsid,chromosome,position,\"genotype of the person\""), std::nullopt},
        {QStringLiteral("# rsid chromosome position genotype"), std::nullopt}, // blanks do not separate
        {QStringLiteral("# rsid\tchromosome\tgenotype"), std::nullopt}, // no position
        {QStringLiteral("# This data file was generated"), std::nullopt},
        {QStringLiteral("  rs1,1,2,AA \r"), QStringLiteral("rs1,1,2,AA")}, // any other line is a candidate
        {QStringLiteral("\uFEFF# rsid\tchromosome\tposition\tgenotype"),
         QStringLiteral("rsid\tchromosome\tposition\tgenotype")},
        {QStringLiteral("\uFEFF# This data file was generated"), std::nullopt}, // a comment, also behind a mark
        {QStringLiteral(" \t "), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(CSVGenotypeParser::headerCandidate(line), expected) << line.toStdString();
}

TEST(CSVGenotypeParser, ColumnsChromosomesGenotypesAndPositions)
{
    test::TempDir dir;
    const auto file = dir / "markers.csv";
    test::writeFile(file, "rsid,chromosome,position,genotype\n"
                          "a,23,1,AA\n"
                          "b,24,2,C\n"
                          "c,25,3,GG\n"
                          "d,26,4,T\n"
                          "e,M,5,T\n"
                          "f,chrX,6,AG\n"
                          "g, chr1 ,7, nocall \n"
                          "h,1,12345.0,AA\n" // not 123450
                          "i,1,-5,AA\n" // not 5
                          "j,1,\"12,345\",\n" // grouped digits; empty genotype is a no-call
                          "k,1,4 567,NO CALL\n"
                          "l,,8,AA\n" // no chromosome: Unknown
                          "\"m\"\"x\",1,9,\"A,G\"\n"); // a doubled quote inside quotes is one quote
    const LoadedContent content = readChip(file);
    const VariantList& records = *variants(content).records;
    ASSERT_EQ(records.size(), 13u);
    const std::vector<std::tuple<std::string, std::string, std::int64_t, std::string, bool>> expected = {
        {"a", "X", 1, "AA", false},     {"b", "Y", 2, "C", false},         {"c", "XY", 3, "GG", false},
        {"d", "MT", 4, "T", false},     {"e", "MT", 5, "T", false},        {"f", "X", 6, "AG", false},
        {"g", "1", 7, "nocall", true},  {"h", "1", 0, "AA", false},        {"i", "1", 0, "AA", false},
        {"j", "1", 12345, "", true},    {"k", "1", 4567, "NO CALL", true}, {"l", "Unknown", 8, "AA", false},
        {"m\"x", "1", 9, "A,G", false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [name, chrom, position, genotype, noCall] = expected[i];
        EXPECT_EQ(records.name(i), name);
        EXPECT_EQ(records.chromosome(i), chrom);
        EXPECT_EQ(records.position(i), position);
        EXPECT_EQ(records.genotype(i), genotype);
        EXPECT_EQ(records.isNoCall(i), noCall);
    }
    EXPECT_EQ(content.summary().noCallCount, 3);
    EXPECT_EQ(content.summary().kind, DNAFileKind::autosomal);

    // Without a name column the record is named after its place, with the position as written.
    const auto unnamed = dir / "unnamed.tsv";
    test::writeFile(unnamed, "chromosome\tposition\tgenotype\n1\t12,345\tAA\n1\t12345.0\tAG\n2\t\tCC\n");
    const LoadedContent unnamedContent = readChip(unnamed);
    const VariantList& places = *variants(unnamedContent).records;
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places.name(0), "chr1:12,345");
    EXPECT_EQ(places.position(0), 12345);
    EXPECT_EQ(places.name(1), "chr1:12345.0");
    EXPECT_EQ(places.position(1), 0);
    EXPECT_EQ(places.name(2), "VAR_3");
}

TEST(CSVGenotypeParser, AlleleColumnsAndNoCallRate)
{
    test::TempDir dir;
    // 3 no-calls in 20 lines is exactly 15 %: no warning. 151 in 1000 is above it.
    const auto build = [](int lines, int noCalls) {
        std::string text = "rsid,chromosome,position,allele1,allele2\n";
        for (int i = 0; i < lines; ++i)
            text += "rs" + std::to_string(i) + ",1," + std::to_string(i + 1) + (i < noCalls ? ",0,0\n" : ",A,G\n");
        return text;
    };
    const auto exact = dir / "exact.csv";
    test::writeFile(exact, build(20, 3));
    const LoadedContent atLimit = readChip(exact);
    EXPECT_EQ(variants(atLimit).records->genotype(0), "--");
    EXPECT_TRUE(variants(atLimit).records->isNoCall(0));
    EXPECT_EQ(variants(atLimit).records->genotype(5), "AG");
    EXPECT_EQ(atLimit.summary().warnings, std::vector<QString>{});
    EXPECT_DOUBLE_EQ(atLimit.summary().noCallRate, 0.15);

    const auto above = dir / "above.csv";
    test::writeFile(above, build(1000, 151));
    EXPECT_EQ(readChip(above).summary().warnings, std::vector<QString>{QStringLiteral("warning.highNoCallRate")});
}

TEST(CSVGenotypeParser, YDNAFilesByColumnsAndName)
{
    test::TempDir dir;
    const auto named = dir / "variants.csv";
    test::writeFile(named, "Name,Position,Reference,Alternative\nM269,22739367,T,C\nL21,2887824,C,G\n");
    const LoadedContent list = readChip(named);
    EXPECT_EQ(list.summary().kind, DNAFileKind::yDNA);
    const VariantList& records = *variants(list).records;
    EXPECT_EQ(records.chromosome(0), "Y");
    EXPECT_EQ(records.genotype(0), "T->C");
    EXPECT_EQ(records[1].reference, "C");
    EXPECT_EQ(records[1].alternative, "G");

    const auto noPosition = dir / "names.csv";
    test::writeFile(noPosition, "Name,Reference,Alternative\nM269,T,C\n");
    EXPECT_TRUE(std::holds_alternative<GenericTableContent>(readChip(noPosition).value));

    const auto tree = dir / "tree.csv";
    test::writeFile(tree, "snp,chromosome,position,genotype,On_Haplotree\nFGC1,1,100,A,Yes\nFGC2,1,200,G,\n");
    const LoadedContent onTree = readChip(tree);
    EXPECT_EQ(onTree.summary().kind, DNAFileKind::yDNA);
    EXPECT_EQ(variants(onTree).records->operator[](0).extraFields,
              (std::map<std::string, std::string>{{"On_Haplotree", "Yes"}}));
    EXPECT_EQ(variants(onTree).records->operator[](1).extraFields,
              (std::map<std::string, std::string>{{"On_Haplotree", ""}}));

    // The file name: BigY in any case, or "chry" with no letter after it. A name such as Chrystal is not Y.
    const std::string autosomal = "rsid,chromosome,position,genotype\nrs1,1,100,AA\nrs2,2,200,AG\n";
    const std::vector<std::pair<std::string, DNAFileKind>> names = {
        {"Kit_BIGY_export.csv", DNAFileKind::yDNA},
        {"big-y.csv", DNAFileKind::yDNA},
        {"sample_chrY.csv", DNAFileKind::yDNA},
        {"chry2.csv", DNAFileKind::yDNA},
        {"Chrystal_raw_data.csv", DNAFileKind::autosomal},
        {"chryssa.txt", DNAFileKind::autosomal},
    };
    for (const auto& [name, kind] : names) {
        const auto file = dir / name;
        test::writeFile(file, autosomal);
        EXPECT_EQ(readChip(file).summary().kind, kind) << name;
    }
}

TEST(CSVGenotypeParser, KindRules)
{
    test::TempDir dir;
    const std::vector<std::tuple<std::string, std::string, DNAFileKind>> cases = {
        {"mt.csv", "rsid,chromosome,position,genotype\nm1,MT,10,A\nm2,26,20,G\n", DNAFileKind::mitochondrial},
        {"y.csv", "rsid,chromosome,position,genotype\ny1,Y,10,A\ny2,24,20,G\n", DNAFileKind::yDNA},
        {"xy.csv", "rsid,chromosome,position,genotype\ny1,Y,10,A\nx1,X,20,G\n", DNAFileKind::autosomal},
        {"xyh.csv", "rsid,chromosome,position,genotype,haplogroup\ny1,Y,10,A,R1b\nx1,X,20,G,\n", DNAFileKind::yDNA},
        {"xh.csv", "rsid,chromosome,position,genotype,haplogroup\nx1,X,20,G,\nx2,X,30,G, H1 \n", DNAFileKind::yDNA},
        {"x.csv", "rsid,chromosome,position,genotype\nx1,X,20,G\n", DNAFileKind::autosomal},
    };
    for (const auto& [name, text, kind] : cases) {
        const auto file = dir / name;
        test::writeFile(file, text);
        const DatasetSummary summary = readChip(file).summary();
        EXPECT_EQ(summary.kind, kind) << name;
        if (name == "xh.csv") {
            EXPECT_EQ(summary.haplogroupHint, QStringLiteral("H1"));
        }
    }
}

TEST(CSVGenotypeParser, ChromosomeZeroIsListedFirstAndWarned)
{
    test::TempDir dir;
    const auto file = dir / "zero.csv";
    test::writeFile(file, "rsid,chromosome,position,genotype\nrs1,0,1,AA\nrs2,10,1,AA\nrs3,2,1,AA\nrs4,Y,1,A\n");
    const DatasetSummary summary = readChip(file).summary();
    EXPECT_EQ(summary.warnings, std::vector<QString>{QStringLiteral("warning.chromosomeZero")});
    std::vector<QString> order;
    for (const auto& [chrom, count] : summary.chromosomeCounts)
        order.push_back(chrom);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("10"),
                                           QStringLiteral("Y")}));
}

TEST(CSVGenotypeParser, LinesOfSeparatorsAloneAreDamagedNotRecords)
{
    test::TempDir dir;
    const auto file = dir / "separators.csv";
    test::writeFile(file, "rsid,chromosome,position,genotype\n"
                          ",,,\n"
                          " , ,\t,\n"
                          "\"\",\"\"\n"
                          "rs1,1,100,AG\n"
                          ",,,--\n" // a no-call is a value: a record of chromosome Unknown
                          ",,\n");
    const LoadedContent content = readChip(file);
    const DatasetSummary& summary = content.summary();
    EXPECT_EQ(summary.totalRecords, 2);
    EXPECT_EQ(summary.noCallRate, 0.5);
    EXPECT_EQ(summary.chromosomeCounts, (std::vector<std::pair<QString, std::int64_t>>{
                                            {QStringLiteral("1"), 1}, {QStringLiteral("Unknown"), 1}}));
    EXPECT_EQ(summary.headerAttributes.back(),
              (std::pair{QStringLiteral("Skipped malformed lines"), QStringLiteral("4")}));

    // A generic table leaves such rows out as well, and refuses one past the bound of its cells.
    const auto table = dir / "values.csv";
    test::writeFile(table, "key,value\n,\nalpha,1\n");
    EXPECT_EQ(std::get<GenericTableContent>(readChip(table).value).rows.size(), 1u);
    const auto wide = dir / "wide.csv";
    test::writeFile(wide, "key,value\n" + std::string(20'000, ',') + "x\n");
    EXPECT_TRUE(test::failureOf([&] { readChip(wide); }).contains(QStringLiteral("too many rows or cells")));
}

TEST(CSVGenotypeParser, GenericTablesAndEmptyFiles)
{
    test::TempDir dir;
    const auto table = dir / "values.csv";
    test::writeFile(table, "key,value\n alpha , 1 \nbeta,\"2,5\"\n");
    const LoadedContent content = readChip(table);
    const auto& generic = std::get<GenericTableContent>(content.value);
    EXPECT_EQ(generic.headers, (std::vector<QString>{QStringLiteral("key"), QStringLiteral("value")}));
    ASSERT_EQ(generic.rows.size(), 2u);
    EXPECT_EQ(generic.rows[0], (std::vector<QString>{QStringLiteral("alpha"), QStringLiteral("1")}));
    EXPECT_EQ(generic.rows[1], (std::vector<QString>{QStringLiteral("beta"), QStringLiteral("2,5")}));
    EXPECT_EQ(generic.rawLines[0], QStringLiteral(" alpha , 1 "));
    EXPECT_EQ(generic.summary.totalRecords, 2);
    EXPECT_EQ(generic.summary.kind, DNAFileKind::unknown);

    // Semicolons win only when they outnumber the header's commas; quoted commas count, a tie is a comma.
    const auto semicolons = dir / "semi.csv";
    test::writeFile(semicolons, "rsid;chromosome;position;\"result, raw\"\nrs1;1;10;AG\n");
    EXPECT_EQ(readChip(semicolons).summary().headerAttributes[0].second, QStringLiteral(";"));
    const auto commas = dir / "commas.csv";
    test::writeFile(commas, "rsid;\"chromosome, name\";\"position, 1-based\";\"result, raw\"\nrs1;1;10;AG\n");
    EXPECT_EQ(readChip(commas).summary().headerAttributes[0].second, QStringLiteral(","));

    const auto headerOnly = dir / "header.csv";
    test::writeFile(headerOnly, "# comment\nrsid,chromosome,position,genotype\n");
    const LoadedContent empty = readChip(headerOnly);
    const auto& nothing = std::get<GenericTableContent>(empty.value);
    EXPECT_EQ(nothing.headers.size(), 4u);
    EXPECT_TRUE(nothing.rows.empty());
    EXPECT_EQ(nothing.summary.warnings, std::vector<QString>{QStringLiteral("warning.emptyData")});
    EXPECT_EQ(nothing.summary.kind, DNAFileKind::unknown);

    const auto bigY = dir / "BigY_empty.csv";
    test::writeFile(bigY, "");
    EXPECT_EQ(readChip(bigY).summary().kind, DNAFileKind::yDNA);
}

TEST(CSVGenotypeParser, MissingFileAndCancellation)
{
    test::TempDir dir;
    try {
        readChip(dir / "missing.csv");
        FAIL() << "no error";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::cannotOpenFile);
    }
    const auto file = dir / "kit.txt";
    test::writeFile(file, tabLayout);
    try {
        CSVGenotypeParser().read(file, noProgress, [] { return true; });
        FAIL() << "no error";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::cancelled);
    }
}
