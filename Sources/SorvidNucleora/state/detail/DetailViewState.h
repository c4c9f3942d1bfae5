#pragma once
// What the detail pane keeps of its sections in one place: the search, chromosome filter, page and
// selection of the variant and BED browsers, the pile-up lookup form of the BAM section and the open
// state of the summary's technical details. The pane owns one and hands it to the section on screen, so a
// section built again for the same file starts where the user left it.
//
// Pages are 1-based. A record id is the row of the variant list; a region id is the reader's text.

#include "state/detail/DetailRules.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace sorvid {

struct DetailViewState {
    // Of the file shown: startFile() sets them back.
    QString searchText;
    QString selectedChromosome = DetailRules::allChromosomes;
    std::optional<std::int64_t> selectedVariantId;
    std::optional<QString> selectedBedId;
    int currentPage = 1;

    // Carried over to the next file: a position typed for one BAM file can be looked up in the next, and
    // technical details opened once stay open.
    QString pileupChromosome = defaultPileupChromosome();
    QString pileupPosition;
    bool showTechnicalDetails = false;

    /// The chromosome of the lookup form until the user types another one.
    static QString defaultPileupChromosome() { return QStringLiteral("chrY"); }

    /// Another file is shown: the browsers start over, the lookup form and the details keep their values.
    void startFile()
    {
        searchText.clear();
        selectedChromosome = DetailRules::allChromosomes;
        selectedVariantId.reset();
        selectedBedId.reset();
        currentPage = 1;
    }

    /// A chromosome chip was pressed (also the one already chosen): filter by it from the first page.
    void chooseChromosome(const QString& key)
    {
        selectedChromosome = key;
        currentPage = 1;
    }
};

} // namespace sorvid
