#pragma once
// PersonCoverage: which kinds of DNA test one person of the data folder has, and which tests would help
// next. The person's files are those whose owner is the person's folder name; nothing is read, the kinds
// and comparison categories of the summaries decide.

#include "engine/foundation/DataFolderModel.h"
#include "engine/genealogy/GedcomTree.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sorvid {

struct PersonCoverage {
    /// Built from the whole file list; picks the owner's files itself.
    PersonCoverage(const QString& owner, const std::vector<DNAFileSummary>& files);
    PersonCoverage() = default;

    bool autosomal = false; ///< a chip file or genome VCF of the autosomes
    bool y = false; ///< Y SNP data: a Big Y or other Y sequence, its variants, regions or match list
    bool ystr = false; ///< a table of Y-STR values
    bool mt = false; ///< an mtDNA sequence or mt variants

    /// The localisation keys of the tests that would help next, in this order: an autosomal test when
    /// there is none; for the Y line a SNP test over STR values, or a Y test as the sex allows; an mtDNA
    /// test when there is none; the mother's brother once the own Y line is tested; and the older
    /// generations, which every family should ask while it can.
    QStringList suggestions(PersonSex sex) const;

    /// The seven boxes of the pedigree, the person first, then father, mother, father's father, father's
    /// mother, mother's father, mother's mother.
    enum Box { self, father, mother, fathersFather, fathersMother, mothersFather, mothersMother };
    static constexpr int boxCount = 7;
    /// The box lies on the tested Y line (the father's father line of a man with Y data).
    bool coversY(Box box, PersonSex sex) const;
    /// The box lies on the tested mt line (the mother's mother line).
    bool coversMt(Box box) const;
    /// Autosomal data reaches every box.
    bool coversAutosomal(Box) const { return autosomal; }
};

} // namespace sorvid
