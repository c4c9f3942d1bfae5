#include "engine/genealogy/PersonCoverage.h"

#include "engine/intake/CompareCategory.h"

namespace sorvid {

PersonCoverage::PersonCoverage(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    for (const DNAFileSummary& file : files) {
        if (file.owner != owner || owner.isEmpty())
            continue;
        const std::optional<CompareCategory> category = CompareCategory::of(file);
        switch (file.kind) {
        case DNAFileKind::autosomal:
            if (category == CompareCategory::autosomal)
                autosomal = true;
            break;
        case DNAFileKind::yDNA:
            if (category == CompareCategory::ySTR)
                ystr = true;
            else
                y = true;
            break;
        case DNAFileKind::mitochondrial: mt = true; break;
        default: break;
        }
    }
}

QStringList PersonCoverage::suggestions(PersonSex sex) const
{
    QStringList keys;
    if (!autosomal)
        keys << QStringLiteral("person.suggest.autosomal");
    if (!y) {
        // A woman's STR table would be someone else's; only a man or a person of unknown sex has one.
        if (ystr && sex != PersonSex::female)
            keys << QStringLiteral("person.suggest.bigY");
        else if (sex == PersonSex::male)
            keys << QStringLiteral("person.suggest.yMale");
        else if (sex == PersonSex::female)
            keys << QStringLiteral("person.suggest.yFemale");
        else
            keys << QStringLiteral("person.suggest.yUnknown");
    }
    if (!mt)
        keys << QStringLiteral("person.suggest.mt");
    if (y || ystr)
        keys << QStringLiteral("person.suggest.maternalY");
    keys << QStringLiteral("person.suggest.parents");
    return keys;
}

bool PersonCoverage::coversY(Box box, PersonSex sex) const
{
    if (!(y || ystr))
        return false;
    switch (box) {
    case self: return sex != PersonSex::female;
    case father:
    case fathersFather: return sex != PersonSex::female;
    default: return false;
    }
}

bool PersonCoverage::coversMt(Box box) const
{
    return mt && (box == self || box == mother || box == mothersMother);
}

} // namespace sorvid
