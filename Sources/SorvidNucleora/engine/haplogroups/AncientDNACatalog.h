#pragma once
// The AADR catalogue of ancient individuals, as published on the Harvard Dataverse: where its annotation
// table lies, how that wide ".anno" table becomes a short list of AncientSample, and the compact file
// "aadr-samples.tsv" that the store keeps of it.
//
// The compact file is UTF-8 without a header: one line per sample, lines joined by single LF (none after
// the last), eleven fields joined by TAB in the order of AncientSample. A TAB or LF inside a text becomes
// one space; nothing else is escaped. Coordinates are the shortest text that reads back as the same
// double, with a point and at least one digit after it ("45.5", "-3.0"); dateBP is a plain integer; an
// absent number is the empty field.
//
// Stateless; every function may run on any thread.

#include "engine/haplogroups/AncientSample.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid::AncientDNACatalog {

/// The dataset's persistent identifier on the Dataverse.
inline constexpr const char* datasetIdentifier = "doi:10.7910/DVN/FFIDCW";

/// The dataset description: "/api/datasets/:persistentId/?persistentId=" + the identifier, over HTTPS.
QUrl datasetURL();
/// One file of the dataset: "/api/access/datafile/" + id in plain decimal, on the same server.
QUrl fileURL(std::int64_t id);

/// The id of the annotation table in a dataset description: the first entry of data.latestVersion.files
/// whose dataFile has a text "filename" that contains "_1240K.aadr", ends with ".anno" and does not
/// contain "patch" (all case-sensitive), and an integer "id". None for anything else.
std::optional<std::int64_t> annotationFileID(const QByteArray& datasetJSON);

/// The most samples an annotation table may give: the published catalogue holds some tens of thousands.
/// Each is kept with its texts, some 500 bytes, so that a table of short rows kept sixty times its size
/// (6 MB took 364 MiB) before its compact file could be refused.
constexpr std::size_t largestSamples = 200'000;

/// The samples of an annotation table, in row order: rows split at LF, cells at TAB, columns found by
/// their lower-cased header texts. Rows that failed their assessment, rows without a haplogroup and
/// later rows of an individual already taken are left out. Numbers that do not read as finite values in
/// range (coordinates beyond ±90 and ±180, ages beyond 64 bits) are absent. Throws
/// FileStreamingError::invalidFormat only for a table of more than largest samples.
std::vector<AncientSample> parse(QStringView annotation, std::size_t largest = largestSamples);

/// The text of "aadr-samples.tsv".
QString encode(const std::vector<AncientSample>& samples);

/// The samples of a compact file; lines with fewer than eleven fields are skipped, fields after the
/// eleventh ignored, numbers that do not read are absent. Never fails.
std::vector<AncientSample> decode(QStringView text);

} // namespace sorvid::AncientDNACatalog
