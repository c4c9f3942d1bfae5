#pragma once
// Whether the last line of a text file that ends without a line break is a whole record. A file cut short
// in its last field keeps every field of that line, so counting fields is not enough: each layout says
// what its last field looks like when whole (a genotype of the length the line before it has, a VCF
// sample column with a value for every FORMAT key, a BED end that does not lie before its start). A line
// that cannot be shown whole this way is taken as cut.
//
// The judgement reads two lines only, the last and the one before it, so that a scan of the folder (which
// reads the end of the file) and a full load come to the same answer. Both are data lines; comment lines
// are not judged here.

#include <filesystem>
#include <string_view>

namespace sorvid {

enum class RecordLayout {
    table, ///< chip raw data and other delimited tables
    vcf,
    bed,
};

/// The layout of a text file by its lower-cased extension: vcf, bed, else a table.
RecordLayout recordLayoutOf(const std::filesystem::path& file);

/// Whether last, the final line of a file without a line break, is a whole record of layout, judged against
/// previous, the data line before it. separator is the field separator that previous uses most (a blank for
/// runs of blanks); last has at least as many fields as previous.
bool lastRecordWhole(RecordLayout layout, std::string_view previous, std::string_view last, char separator);

} // namespace sorvid
