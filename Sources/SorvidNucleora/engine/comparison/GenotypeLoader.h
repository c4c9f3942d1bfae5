#pragma once
// The one loader of autosomal genotypes: a chip raw-data table (CSV, TSV, TXT in the layouts of the test
// vendors) or a VCF becomes a Genotypes value (Genotypes.h). Files are streamed through the line reader
// in chunks of 1 MiB and never held whole. Malformed, unrecognised and unusable lines are skipped without
// a message; a file without a recognisable header, an empty file or a file of another kind gives an empty
// map, which callers judge by its counts.
//
// Both throw what the line reader throws: FileStreamingError::cannotOpenFile, ::invalidFormat for a line
// past its bound, and ::cancelled when the running job is cancelled while reading (a partly built map is
// discarded); and ::invalidFormat for a file that would keep more than largestKeptBytes of calls, sites
// and names (largestKeptGenotypeBytes in Genotypes.h), never a map of its first part. progress receives
// the reader's fraction of bytes read unchanged.

#include "engine/comparison/Genotypes.h"
#include "platform/tasks/Cancellation.h"

#include <filesystem>

namespace sorvid::AutosomalComparer {

/// A file whose extension is "vcf" in any case through loadVCF; every other file as a chip table. The
/// table's header is the first line that names a marker column ("rsid", "snp" or "name"), a chromosome
/// column (a name beginning with "chrom") and a position column ("position" or "pos"); its delimiter is
/// the chip reader's (tab, semicolon or comma), and empty header fields keep their place so that the
/// columns line up with the data. The genotype is the "result" or "genotype" column, else "allele1"
/// followed by "allele2".
Genotypes load(const std::filesystem::path& file, bool keepNames, const ProgressFn& progress,
               std::size_t largestKeptBytes = largestKeptGenotypeBytes);

/// A VCF: the first sample's GT of every SNV site with FILTER "PASS" or "."; the map is variant-only.
/// Every site the file lists is kept in sites, with its REF base when the site is usable (REF one of A,
/// C, G, T and a GT whose alleles are single bases of the site), so that a site listed as no-call,
/// filtered or unusable is never taken for a reference call.
Genotypes loadVCF(const std::filesystem::path& file, bool keepNames, const ProgressFn& progress,
                  std::size_t largestKeptBytes = largestKeptGenotypeBytes);

} // namespace sorvid::AutosomalComparer
