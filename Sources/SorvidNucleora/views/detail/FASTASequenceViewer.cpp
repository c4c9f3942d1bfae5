#include "views/detail/FASTASequenceViewer.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "state/detail/RecordBrowsing.h"
#include "views/kit/Browsing.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace sorvid {

namespace {

QString withoutBlanks(const QString& preview)
{
    QString bases;
    bases.reserve(preview.size());
    for (const QChar c : preview)
        if (!c.isSpace())
            bases += c;
    return bases;
}

} // namespace

FASTASequenceViewer::FASTASequenceViewer(const FastaContent& content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    using namespace kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content.sequences.empty())
        return; // nothing to show at all
    for (const auto& sequence : m_content.sequences)
        m_bases.push_back(withoutBlanks(sequence.sequencePreview));

    QLabel* glyph = symbolLabel(
        QStringLiteral("text.alignleft"), [] { return Theme::current().accent(); }, 22);
    QWidget* title = row({glyph, translated("sequenceView", TextStyle::title2)->bold(), stretch()}, 8);

    QWidget* pickerRow = nullptr;
    if (m_content.sequences.size() >= 2) {
        m_picker = new SegmentedControl;
        QStringList names;
        for (const auto& sequence : m_content.sequences)
            names << sequence.name;
        m_picker->setSegments(names);
        connect(m_picker, &SegmentedControl::changed, this, &FASTASequenceViewer::selectSequence);
        pickerRow = row({translated("sequence", TextStyle::headline), m_picker, stretch()}, 10);
    }

    m_length = new StatTile({}, {});
    m_gc = new StatTile({}, {});
    m_unknown = new StatTile({}, {});
    for (StatTile* tile : {m_length, m_gc, m_unknown})
        tile->fillRowHeight();
    // Equal columns: a long label (German) wraps in none of the tiles.
    auto* stats = new AdaptiveGrid(150, 12);
    stats->setWidgets({m_length, m_gc, m_unknown});

    m_field = new SearchBox("searchMotif");
    m_message = (new Label({}, TextStyle::footnote))->bold()->secondary();
    m_pages = new PageSwitcher(true, 8);
    // The message of the search goes to a line of its own where the field and the pages need the row.
    QWidget* controls = row({grow(kit::flow({m_field, m_message}, 12)), m_pages}, 12);

    m_header = (new Label({}, TextStyle::body))->bold()->monospaced()->elide(Qt::ElideRight);
    m_range = (new Label({}, TextStyle::body))->bold()->monospaced();
    m_text = new QPlainTextEdit;
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // one page of twenty lines fits
    QFont mono = Theme::current().monospaced(TextStyle::body);
    m_text->setFont(mono);
    // The twenty lines of a full page without a scroll bar.
    m_text->setMinimumHeight(QFontMetrics(mono).lineSpacing() * 21 + int(2 * m_text->document()->documentMargin())
                             + 2 * m_text->frameWidth() + 4);
    auto* card = new RoundedPanel;
    card->setFill([] { return Theme::current().controlBackground(); });
    card->setStroke([] { return Theme::current().separator(); });
    card->setLayout(vbox({row({grow(m_header), m_range}, 12), m_text}, 6, margins(12)));

    addItems(layout, {title});
    if (pickerRow)
        addItems(layout, {pickerRow});
    addItems(layout, {stats, controls, card});
    layout->setSpacing(18);

    connect(m_field, &SearchBox::submitted, this, [this] { submit(m_field->text()); });
    connect(m_pages, &PageSwitcher::previous, this, [this] { setPage(m_shownPage - 1); });
    connect(m_pages, &PageSwitcher::next, this, [this] { setPage(m_shownPage + 1); });
    onLanguageChanged(this, [this] { refresh(); });
}

const FASTASequenceRecord* FASTASequenceViewer::shown() const
{
    if (m_content.sequences.empty())
        return nullptr;
    const int index =
        m_selectedIndex >= 0 && std::size_t(m_selectedIndex) < m_content.sequences.size() ? m_selectedIndex : 0;
    return &m_content.sequences[std::size_t(index)];
}

void FASTASequenceViewer::selectSequence(int index)
{
    m_selectedIndex = index;
    refresh();
}

void FASTASequenceViewer::setPage(std::int64_t page)
{
    m_fastaPage = std::max<std::int64_t>(page, 1);
    refresh();
}

void FASTASequenceViewer::submit(const QString& field)
{
    const FASTASequenceRecord* sequence = shown();
    if (!sequence)
        return;
    const QString& bases = m_bases[std::size_t(sequence - m_content.sequences.data())];
    const browsing::MotifOutcome outcome = browsing::searchFastaMotif(field, bases);
    using Kind = browsing::MotifOutcome::Kind;
    switch (outcome.kind) {
    case Kind::cleared: m_messageKey.reset(); break;
    case Kind::jumped: m_messageKey = QStringLiteral("motifJumped"); break;
    case Kind::found: m_messageKey = QStringLiteral("motifFound"); break;
    case Kind::notFound: m_messageKey = QStringLiteral("motifNotFound"); break;
    }
    m_messagePosition = outcome.position;
    if (outcome.page)
        m_fastaPage = *outcome.page;
    refresh();
}

QString FASTASequenceViewer::pageText() const
{
    return m_pages ? m_pages->text() : QString();
}

QString FASTASequenceViewer::message() const
{
    return m_message && m_messageKey ? m_message->text() : QString();
}

void FASTASequenceViewer::refresh()
{
    const FASTASequenceRecord* sequence = shown();
    if (!sequence)
        return;
    const QString& bases = m_bases[std::size_t(sequence - m_content.sequences.data())];
    const auto page = browsing::page(bases.size(), m_fastaPage, browsing::fastaPageSize);
    m_shownPage = page.shown;
    if (m_picker) {
        const QSignalBlocker block(m_picker);
        m_picker->setCurrent(int(sequence - m_content.sequences.data()));
    }
    m_length->setLabel(t("sequenceLength"));
    m_length->setValue(groupedNumber(sequence->length) + QStringLiteral(" bp"));
    m_gc->setLabel(t("gcContent"));
    m_gc->setValue(decimalNumber(sequence->gcRatio * 100.0, 2) + QStringLiteral(" %"));
    m_unknown->setLabel(t("unknownBases"));
    m_unknown->setValue(groupedNumber(sequence->unknownCount));
    m_message->setVisible(m_messageKey.has_value());
    if (m_messageKey)
        m_message->setText(formatText(t(*m_messageKey), {m_messagePosition}));
    m_pages->setPage(page.shown, page.count);
    m_header->setText(QStringLiteral("Header: >") + sequence->header);
    m_range->setText(QStringLiteral("bp ") + groupedNumber(page.first + 1) + QStringLiteral(" – ")
                     + groupedNumber(page.end));
    QString lines = browsing::formattedSequence(bases.mid(page.first, page.end - page.first), page.first);
    lines.chop(lines.endsWith(QLatin1Char('\n')) ? 1 : 0); // the last line feed would add an empty line
    m_text->setPlainText(lines);
}

} // namespace sorvid
