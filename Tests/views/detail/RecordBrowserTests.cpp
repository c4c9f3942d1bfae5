// The BED, FASTA and BAM sections of the detail pane, clicked as a user would.

#include "engine/content/Localization.h"
#include "engine/foundation/BAMPileup.h"
#include "support/PileupRecorder.h"
#include "support/TestSupport.h"
#include "views/content/GlossaryViews.h"
#include "views/detail/BAMSection.h"
#include "views/detail/BEDRegionBrowser.h"
#include "views/detail/FASTASequenceViewer.h"
#include "views/kit/Browsing.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

BedContent regions(int count)
{
    BedContent content;
    for (int i = 0; i < count; ++i) {
        BEDRegionRecord r;
        r.chromosome = i % 2 ? QStringLiteral("chrY") : QStringLiteral("chrX");
        r.chromStart = 1000 * i;
        r.chromEnd = 1000 * i + 500;
        r.id = QStringLiteral("r%1").arg(i);
        content.regions.push_back(r);
    }
    return content;
}

template <class T>
T* findVisible(QWidget* root)
{
    for (T* child : root->findChildren<T*>())
        if (child->isVisibleTo(root))
            return child;
    return nullptr;
}

} // namespace

TEST(BEDRegionBrowser, PagesFilterAndKeepTheSelectedRegion)
{
    Localization::shared().setLanguage(AppLanguage::en);
    DetailViewState state;
    BEDRegionBrowser browser(std::make_shared<const BedContent>(regions(250)), state);
    auto* pages = browser.findChild<kit::PageSwitcher*>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(pages->previousButton()->isEnabled());
    QTest::mouseClick(pages->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pages->nextButton(), Qt::LeftButton);
    EXPECT_EQ(pages->text(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(pages->nextButton()->isEnabled());
    EXPECT_EQ(browser.table()->model()->rowCount(), 50);

    // Select the first row of page 3 (region r200), then narrow the search until its row is gone.
    browser.table()->selectRow(0);
    EXPECT_EQ(browser.selectedBedId(), QStringLiteral("r200"));
    auto* field = browser.findChild<QLineEdit*>();
    QTest::keyClicks(field, QStringLiteral("chrx"));
    EXPECT_EQ(pages->text(), QStringLiteral("2 / 2")); // stored page 3 is beyond the last: the last is shown
    EXPECT_EQ(browser.currentPage(), 3);
    QTest::keyClicks(field, QStringLiteral("9")); // "chrx9": no region
    EXPECT_EQ(browser.table()->model()->rowCount(), 0);
    EXPECT_EQ(browser.selectedBedId(), QStringLiteral("r200"));
    bool detailsShown = false;
    for (auto* label : browser.findChildren<kit::Label*>())
        detailsShown |= label->isVisibleTo(&browser) && label->text() == QStringLiteral("chrX : 200000 – 200500");
    EXPECT_TRUE(detailsShown);

    // Previous steps from the page shown, not from the stored page beyond the last.
    field->clear();
    browser.setSearchText(QStringLiteral("chrx"));
    QTest::mouseClick(pages->previousButton(), Qt::LeftButton);
    EXPECT_EQ(pages->text(), QStringLiteral("1 / 2"));

    // Clearing the selection lets the region go; the hint takes the place of the details.
    browser.table()->selectRow(0);
    EXPECT_EQ(browser.selectedBedId(), QStringLiteral("r0"));
    browser.table()->clearSelection();
    EXPECT_EQ(browser.selectedBedId(), std::nullopt);

    // The filter and the selection are the pane's: a browser built again for the file starts there, and a
    // chromosome chip filters it from the first page.
    browser.table()->selectRow(1);
    BEDRegionBrowser again(std::make_shared<const BedContent>(regions(250)), state);
    EXPECT_EQ(again.selectedBedId(), QStringLiteral("r2"));
    EXPECT_EQ(again.findChild<QLineEdit*>()->text(), QStringLiteral("chrx"));
    EXPECT_EQ(again.filteredCount(), 125u);
    again.setSearchText(QString());
    again.setCurrentPage(3);
    again.chooseChromosome(QStringLiteral("CHRY"));
    EXPECT_EQ(again.currentPage(), 1);
    EXPECT_EQ(again.filteredCount(), 125u);
    EXPECT_EQ(again.table()->model()->index(0, 0).data().toString(), QStringLiteral("chrY"));
    EXPECT_EQ(state.selectedChromosome, QStringLiteral("CHRY"));
}

TEST(FASTASequenceViewer, JumpsSearchesAndCountsBasesWithoutBlanks)
{
    Localization::shared().setLanguage(AppLanguage::en);
    FastaContent content;
    FASTASequenceRecord first;
    first.name = QStringLiteral("one");
    first.header = QStringLiteral("one sample");
    // The reader keeps blanks that stood inside sequence lines; they are no bases.
    first.sequencePreview = QString(1300, QLatin1Char('A')) + QStringLiteral(" \t") + QStringLiteral("GATTACA");
    FASTASequenceRecord second = first;
    second.name = QStringLiteral("two");
    second.sequencePreview = QString(100, QLatin1Char('C'));
    content.sequences = {first, second};
    FASTASequenceViewer viewer(content);

    viewer.submit(QStringLiteral("gatt aca"));
    EXPECT_EQ(viewer.message(), QStringLiteral("Motif found at position 1301."));
    EXPECT_EQ(viewer.pageText(), QStringLiteral("Page 2 of 2"));
    auto* text = viewer.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("0001201: ")));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("0001261: ") + QString(40, QLatin1Char('A'))
                                             + QStringLiteral("GATTACA")));

    viewer.submit(QStringLiteral("5000")); // beyond the 1307 bases of the preview
    EXPECT_EQ(viewer.message(), QStringLiteral("Motif not found (preview: first 100,000 bases)."));
    EXPECT_EQ(viewer.pageText(), QStringLiteral("Page 2 of 2"));

    // The other sequence has one page; the stored page 2 is clamped, and Previous steps from the shown one.
    viewer.selectSequence(1);
    EXPECT_EQ(viewer.pageText(), QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(viewer.storedPage(), 2);
    viewer.selectSequence(0);
    viewer.submit(QStringLiteral("  "));
    EXPECT_EQ(viewer.message(), QString());
    EXPECT_EQ(viewer.pageText(), QStringLiteral("Page 2 of 2"));

    FASTASequenceViewer empty(FastaContent{});
    EXPECT_TRUE(empty.findChildren<QWidget*>().isEmpty());
}

TEST(BAMSection, LookupOpensThePileupOfTheBamBesideASelectedIndex)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::PileupRecorder windows;
    test::TempDir dir;
    test::writeFile(dir / "sample.bam", "");
    BamContent content;
    content.metadata.hasBaiIndex = true;
    content.metadata.referenceSequences = {{QStringLiteral("chr1"), 248956422}, {QStringLiteral("chrY"), 57227415}};
    content.metadata.mappedReads = {{QStringLiteral("chrY"), 1234567}};
    DNAFileSummary file;
    file.url = dir / "sample.bam.bai";
    DetailViewState state;
    BAMSection section(content, file, state);

    auto* model = section.contigTable()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("chrY"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("1,234,567"));
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("—"));

    QTest::keyClicks(section.positionField(), QStringLiteral("½"));
    EXPECT_FALSE(section.lookupButton()->isEnabled());
    QTest::keyClick(section.positionField(), Qt::Key_Return);
    EXPECT_TRUE(windows.requests.empty());

    section.positionField()->clear();
    QTest::keyClicks(section.positionField(), QStringLiteral("2,887,824"));
    section.chromosomeField()->clear();
    QTest::mouseClick(section.lookupButton(), Qt::LeftButton);
    QTest::keyClicks(section.chromosomeField(), QStringLiteral(" Y"));
    QTest::keyClick(section.chromosomeField(), Qt::Key_Return); // does nothing in the chromosome field
    QTest::keyClick(section.positionField(), Qt::Key_Return);
    ASSERT_EQ(windows.requests.size(), 2u);
    EXPECT_EQ(windows.requests[0].bam, dir / "sample.bam");
    EXPECT_EQ(windows.requests[0].chromosome, QStringLiteral("chrY"));
    EXPECT_EQ(windows.requests[0].position, 2887824);
    EXPECT_EQ(windows.requests[0].expectedDerived, std::nullopt);
    EXPECT_EQ(windows.requests[1].chromosome, QStringLiteral(" Y"));

    // The form keeps its values for the next file, and a glossary button explains what a read is.
    state.startFile();
    BAMSection next(content, file, state);
    EXPECT_EQ(next.chromosomeField()->text(), QStringLiteral(" Y"));
    EXPECT_EQ(next.positionField()->text(), QStringLiteral("2,887,824"));
    EXPECT_TRUE(next.lookupButton()->isEnabled());
    ASSERT_TRUE(next.findChild<GlossaryButton*>());

    content.metadata.hasBaiIndex = false;
    content.metadata.mappedReads.clear();
    BAMSection withoutIndex(content, file, state);
    EXPECT_EQ(withoutIndex.positionField(), nullptr);
    EXPECT_EQ(withoutIndex.contigTable()->model()->index(0, 0).data().toString(), QStringLiteral("chr1"));
}
