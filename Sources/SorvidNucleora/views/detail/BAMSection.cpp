#include "views/detail/BAMSection.h"

#include "engine/content/Localization.h"
#include "engine/foundation/BAMPileup.h"
#include "platform/text/Format.h"
#include "state/detail/RecordBrowsing.h"
#include "views/content/GlossaryViews.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Cards.h"
#include "views/kit/Disclosure.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <system_error>

namespace sorvid {

namespace {

QString grouped(std::int64_t value)
{
    return groupedNumber(value, rawValue(Localization::shared().language()));
}

QLabel* symbol(const QString& name, kit::Tint tint, int size)
{
    return kit::symbolLabel(
        name, [tint] { return kit::Theme::current().tint(tint); }, size);
}

kit::RoundedPanel* panel(QWidget* content, std::function<QColor()> fill, std::function<QColor()> stroke, int margin)
{
    auto* box = new kit::RoundedPanel;
    box->setRadius(8);
    box->setFill(std::move(fill));
    box->setStroke(std::move(stroke));
    box->setLayout(kit::vbox({content}, 0, kit::margins(margin)));
    return box;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

/// Contigs in display order: name, length, mapped reads from the index.
class ContigModel : public QAbstractTableModel {
public:
    ContigModel(std::vector<BAMReferenceSequence> contigs, std::map<QString, std::int64_t> mapped, QObject* parent)
        : QAbstractTableModel(parent)
        , m_contigs(std::move(contigs))
        , m_mapped(std::move(mapped))
    {
    }
    void retranslate()
    {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 2);
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 2));
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_contigs.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static constexpr const char* keys[] = {"contig", "lengthBp", "mappedReads"};
        if (orientation != Qt::Horizontal || section < 0 || section > 2)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(alignment(section));
        if (role != Qt::DisplayRole)
            return {};
        return t(keys[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.row() < 0 || index.row() >= rowCount())
            return {};
        const auto& contig = m_contigs[std::size_t(index.row())];
        const auto count = m_mapped.find(contig.name);
        const bool hasCount = count != m_mapped.end();
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0)
                return contig.name;
            if (index.column() == 1)
                return grouped(contig.length);
            return hasCount ? grouped(count->second) : QStringLiteral("—");
        case Qt::FontRole: {
            QFont font = kit::Theme::current().monospaced(kit::TextStyle::body);
            font.setBold(index.column() == 0);
            return font;
        }
        case Qt::ForegroundRole:
            if (index.column() == 2)
                return hasCount && count->second >= 1 ? kit::Theme::current().text()
                                                      : kit::Theme::current().secondaryText();
            return {};
        case Qt::TextAlignmentRole: return int(alignment(index.column()));
        }
        return {};
    }
    /// Names to the left, counts to the right so that their digits line up.
    static Qt::Alignment alignment(int column)
    {
        return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    }

private:
    std::vector<BAMReferenceSequence> m_contigs;
    std::map<QString, std::int64_t> m_mapped;
};

QWidget* programBox(const std::map<QString, QString>& program)
{
    using namespace kit;
    const auto tag = [&](const char* name) -> std::optional<QString> {
        const auto it = program.find(QString::fromLatin1(name));
        return it == program.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget((new Label(tag("ID").value_or(QStringLiteral("Program")), TextStyle::body))->bold());
    if (const auto version = tag("VN"))
        line->addWidget(new Label(QStringLiteral("v") + *version, TextStyle::body));
    if (const auto command = tag("CL"))
        line->addWidget(
            grow((new Label(QStringLiteral("· ") + *command, TextStyle::callout))->monospaced()->elide(Qt::ElideRight))
                .widget,
            1);
    line->addStretch();
    auto* content = new QWidget;
    content->setLayout(line);
    line->setContentsMargins(0, 0, 0, 0);
    return panel(
        content, [] { return Theme::current().controlBackground(); },
        [] { return withAlpha(Theme::current().text(), 0.10); }, 10);
}

} // namespace

BAMSection::BAMSection(const BamContent& content, const DNAFileSummary& file, DetailViewState& state, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_file(file)
    , m_state(state)
{
    using namespace kit;
    const BAMMetadata& metadata = m_content.metadata;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    auto* title = new QHBoxLayout;
    title->addWidget(translated("bamHeaderInfo", TextStyle::title3)->bold());
    title->addStretch();
    if (metadata.hasBaiIndex)
        title->addWidget(row({symbol(QStringLiteral("checkmark.circle.fill"), Tint::green, 16),
                              translated("baiFound", TextStyle::callout)->bold()->tinted(Tint::green)},
                             6));
    layout->addLayout(title);

    auto* notice = row({aligned(symbol(QStringLiteral("info.circle.fill"), Tint::blue, 18), Qt::AlignTop),
                        grow(translated("bamHeaderNotice", TextStyle::body)->wrap())},
                       10);
    layout->addWidget(panel(
        notice, [] { return withAlpha(Theme::current().tint(Tint::blue), 0.08); },
        [] { return withAlpha(Theme::current().tint(Tint::blue), 0.20); }, 14));

    if (metadata.hasBaiIndex) {
        m_chromosome = new QLineEdit(m_state.pileupChromosome);
        m_chromosome->setPlaceholderText(DetailViewState::defaultPileupChromosome());
        m_chromosome->setFixedWidth(90);
        m_position = new QLineEdit(m_state.pileupPosition);
        m_position->setFixedWidth(130);
        m_lookup = new QPushButton;
        m_lookup->setEnabled(browsing::lookupPosition(m_state.pileupPosition).has_value());
        connect(m_chromosome, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_state.pileupChromosome = text; });
        connect(m_position, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_state.pileupPosition = text;
            m_lookup->setEnabled(browsing::lookupPosition(text).has_value());
        });
        connect(m_position, &QLineEdit::returnPressed, this, &BAMSection::openPileup);
        connect(m_lookup, &QPushButton::clicked, this, &BAMSection::openPileup);
        // The fields go below the title where the pane is too narrow for one line.
        layout->addWidget(flow({row({symbol(QStringLiteral("text.alignleft"), Tint::secondary, 16),
                                     translated("pileup.lookup", TextStyle::headline)},
                                    8),
                                m_chromosome, m_position, m_lookup, new GlossaryButton(QStringLiteral("read"))}));
    }

    auto* model = new ContigModel(browsing::sortedContigs(metadata), metadata.mappedReads, this);
    m_contigs = new SortableTable;
    m_contigs->setSourceModel(model);
    m_contigs->setSortingEnabled(false);
    m_contigs->setSelectionMode(QAbstractItemView::NoSelection);
    m_contigs->setFixedHeight(220);
    m_contigs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    detail::padCells(m_contigs);
    layout->addWidget(column({translated("contigs", TextStyle::headline), m_contigs}, 8));

    if (!metadata.programLines.empty()) {
        auto* programs = new QVBoxLayout;
        programs->setSpacing(8);
        programs->addWidget(translated("programs", TextStyle::headline));
        for (const auto& program : metadata.programLines)
            programs->addWidget(programBox(program));
        layout->addLayout(programs);
    }

    // Shown whole and as stored; it starts closed for every file.
    QString header = metadata.rawHeaderText;
    if (header.endsWith(QLatin1Char('\n')))
        header.chop(1);
    m_header = detail::disclosure("fullSamHeader", detail::rawTextBox(new Label(header, TextStyle::body), 12),
                                  TextStyle::headline);
    m_header->setExpanded(false);
    layout->addWidget(m_header);

    onLanguageChanged(this, [this, model] {
        model->retranslate();
        if (m_lookup) {
            setLiteralText(m_lookup, t("pileup.button"));
            m_position->setPlaceholderText(t("position"));
            m_position->setAccessibleName(t("position"));
            m_chromosome->setAccessibleName(t("chromosome"));
        }
    });
}

void BAMSection::openPileup()
{
    if (!m_position)
        return;
    const auto position = browsing::lookupPosition(m_position->text());
    if (!position)
        return;
    PileupRequest request;
    request.bam = browsing::lookupBam(m_file.url, [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    });
    request.chromosome =
        m_chromosome->text().isEmpty() ? DetailViewState::defaultPileupChromosome() : m_chromosome->text();
    request.position = *position;
    kit::Windows::shared().pileup(request);
}

} // namespace sorvid
