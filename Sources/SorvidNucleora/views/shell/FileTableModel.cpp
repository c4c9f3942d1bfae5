#include "views/shell/FileTableModel.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/TextUtil.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "views/kit/Icons.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <charconv>

namespace sorvid {

namespace {
const QString emDash = QStringLiteral("\u2014");

/// The option of a cell whose background was drawn already.
QStyleOptionViewItem withoutBackground(QStyleOptionViewItem option)
{
    option.backgroundBrush = Qt::NoBrush;
    option.features &= ~QStyleOptionViewItem::Alternate;
    return option;
}
} // namespace

const char* FileTable::headerKey(Column column)
{
    static constexpr std::array<const char*, columnCount> keys{"person", "col.type", "file", "provider",
                                                               "date",   "time",     "size"};
    return keys[std::size_t(column)];
}

QString FileTable::personText(const DNAFileSummary& file)
{
    return file.owner.isEmpty() ? emDash : file.owner;
}

QString FileTable::typeText(const DNAFileSummary& file)
{
    const QString code = file.typeCode();
    if (code == QLatin1String("segments"))
        return t("type.segments");
    if (code == QLatin1String("~"))
        return emDash;
    return code;
}

QString FileTable::providerText(const DNAFileSummary& file)
{
    const auto& provider = file.provenance.provider;
    if (!provider)
        return emDash;
    if (*provider == QLatin1String("FamilyTreeDNA (FTDNA)"))
        return QStringLiteral("FTDNA");
    return *provider;
}

QString FileTable::providerHint(const DNAFileSummary& file)
{
    QStringList parts;
    const FileProvenance& p = file.provenance;
    if (p.provider)
        parts << *p.provider;
    if (p.product)
        parts << *p.product;
    if (p.kitNumber)
        parts << QStringLiteral("Kit ") + *p.kitNumber;
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString FileTable::kindText(const DNAFileSummary& file)
{
    return t(QStringLiteral("kind.") + rawValue(file.kind));
}

QString FileTable::kindSymbol(DNAFileKind kind)
{
    switch (kind) {
    case DNAFileKind::autosomal: return QStringLiteral("chart.xyaxis.line");
    case DNAFileKind::mitochondrial: return QStringLiteral("circle.hexagongrid.circle");
    case DNAFileKind::yDNA: return QStringLiteral("arrow.down.right.and.arrow.up.left");
    case DNAFileKind::regions: return QStringLiteral("rectangle.split.3x1");
    case DNAFileKind::sequence: return QStringLiteral("text.line.first.and.arrowtriangle.forward");
    case DNAFileKind::unknown: break;
    }
    return QStringLiteral("doc");
}

static kit::Tint kindTint(DNAFileKind kind)
{
    switch (kind) {
    case DNAFileKind::autosomal: return kit::Tint::blue;
    case DNAFileKind::mitochondrial: return kit::Tint::pink;
    case DNAFileKind::yDNA: return kit::Tint::orange;
    case DNAFileKind::regions: return kit::Tint::purple;
    case DNAFileKind::sequence: return kit::Tint::teal;
    case DNAFileKind::unknown: break;
    }
    return kit::Tint::secondary;
}

std::optional<int> FileTable::compareNumber(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file)
{
    if (!analyzer.isCompareMode())
        return std::nullopt;
    if (analyzer.compareBase() && analyzer.compareBase()->url == file.url)
        return 1;
    if (analyzer.compareTarget() && analyzer.compareTarget()->url == file.url)
        return 2;
    return std::nullopt;
}

double FileTable::rowOpacity(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file)
{
    if (!analyzer.isCompareMode() || (analyzer.compareBase() && analyzer.compareBase()->url == file.url))
        return 1.0;
    return analyzer.isCompatibleForComparison(file) ? 1.0 : dimmedOpacity;
}

std::optional<QString> FileTable::rowHelp(const DNAFileAnalyzer& analyzer, const DNAFileSummary& file)
{
    if (!analyzer.isCompareMode() || (analyzer.compareBase() && analyzer.compareBase()->url == file.url))
        return std::nullopt;
    return t(analyzer.isCompatibleForComparison(file) ? "compare.row.compatible" : "compare.row.incompatible");
}

std::array<bool, FileTable::columnCount>
FileTable::hiddenColumns(int available, const std::array<int, columnCount>& widths, int fileMinimum)
{
    std::array<bool, columnCount> hidden{};
    int others = 0;
    for (int c = 0; c < columnCount; ++c)
        if (c != file)
            others += widths[std::size_t(c)];
    // Given up in this order while the file column runs short.
    for (const Column c : {time, provider}) {
        hidden[std::size_t(c)] = available - others < fileMinimum;
        if (hidden[std::size_t(c)])
            others -= widths[std::size_t(c)];
    }
    return hidden;
}

std::vector<DNAFileSummary> FileTable::tableOrder(const std::vector<DNAFileSummary>& files)
{
    std::vector<DNAFileSummary> sorted = files;
    std::stable_sort(sorted.begin(), sorted.end(), [](const DNAFileSummary& a, const DNAFileSummary& b) {
        if (const int order = naturalCompare(a.owner, b.owner); order != 0)
            return order < 0;
        return naturalCompare(a.name, b.name) < 0;
    });
    return sorted;
}

void FileTable::FileCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    painter->save();
    // The row's background and selection stay whole; only the contents are dimmed.
    const double opacity = index.data(FileTableModel::opacityRole).toDouble();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
    if (opacity > 0 && opacity < 1)
        painter->setOpacity(opacity);

    QStyleOptionViewItem content = option;
    const QVariant number = index.data(FileTableModel::compareNumberRole);
    if (number.isValid()) {
        // The number in a circle: the accent colour for file 1, green for file 2.
        constexpr int circle = compareMarkDiameter;
        const QRect disc(option.rect.left() + compareMarkGap, option.rect.center().y() - circle / 2 + 1, circle,
                         circle);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(number.toInt() == 1 ? kit::Theme::current().accent()
                                              : kit::Theme::current().tint(kit::Tint::green));
        painter->drawEllipse(disc);
        QFont font = kit::Theme::current().font(kit::TextStyle::caption);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(disc, Qt::AlignCenter, number.toString());
        content.rect.setLeft(disc.right() + 1 + compareMarkGap);
    }

    if (!index.data(FileTableModel::duplicateRole).toBool()) {
        QStyledItemDelegate::paint(painter, withoutBackground(content), index);
        painter->restore();
        return;
    }
    const int mark = option.fontMetrics.height();
    QStyleOptionViewItem text = content;
    text.rect.adjust(0, 0, -(mark + 6), 0);
    QStyledItemDelegate::paint(painter, withoutBackground(text), index);
    const QRect target(text.rect.right() + 3, option.rect.center().y() - mark / 2, mark, mark);
    painter->drawPixmap(target, kit::iconPixmap(QStringLiteral("doc.on.doc.fill"),
                                                kit::Theme::current().tint(kit::Tint::orange), mark,
                                                painter->device()->devicePixelRatioF()));
    painter->restore();
}

QSize FileTable::FileCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(FileTableModel::compareModeRole).toBool())
        size.rwidth() += compareMarkRoom;
    return size;
}

FileTableModel::FileTableModel(DNAFileAnalyzer& analyzer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_analyzer(analyzer)
{
    reload();
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &FileTableModel::reload);
    connect(&analyzer, &DNAFileAnalyzer::compareChanged, this, [this] {
        if (!m_files.empty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, FileTable::columnCount - 1));
    });
    connect(&Localization::shared(), &Localization::languageChanged, this, [this] {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, FileTable::columnCount - 1);
        if (!m_files.empty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, FileTable::columnCount - 1));
    });
    connect(&kit::Theme::current(), &kit::Theme::changed, this, [this] {
        if (!m_files.empty())
            Q_EMIT dataChanged(index(0, FileTable::file), index(rowCount() - 1, FileTable::file), {Qt::DecorationRole});
    });
}

void FileTableModel::reload()
{
    beginResetModel();
    m_files = FileTable::tableOrder(m_analyzer.overview().files);
    endResetModel();
}

int FileTableModel::rowOf(const std::filesystem::path& url) const
{
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].url == url)
            return int(i);
    return -1;
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

int FileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FileTable::columnCount;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DNAFileSummary& f = m_files[std::size_t(index.row())];
    const auto column = FileTable::Column(index.column());
    if (role == urlRole)
        return QString::fromStdString(f.url.string());
    if (role == duplicateRole)
        return column == FileTable::file && f.isPossibleDuplicate; // the mark belongs to the name alone
    if (role == opacityRole)
        return FileTable::rowOpacity(m_analyzer, f);
    if (role == compareModeRole)
        return column == FileTable::person && m_analyzer.isCompareMode();
    if (role == compareNumberRole) {
        if (column != FileTable::person)
            return {};
        const auto number = FileTable::compareNumber(m_analyzer, f);
        return number ? QVariant(*number) : QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (column) {
        case FileTable::person: return FileTable::personText(f);
        case FileTable::type: return FileTable::typeText(f);
        case FileTable::file: return f.name;
        case FileTable::provider: return FileTable::providerText(f);
        case FileTable::date: return f.modifiedAt ? numericDate(f.modifiedAt->date(), readingLanguage()) : emDash;
        case FileTable::time: return f.modifiedAt ? shortTime(f.modifiedAt->time(), readingLanguage()) : emDash;
        case FileTable::size: return DetailRules::fileSizeText(f.size);
        case FileTable::columnCount: break;
        }
        return {};
    }
    if (role == Qt::UserRole) {
        // Sort keys by value; text columns sort by their shown text in natural order.
        switch (column) {
        case FileTable::date:
        case FileTable::time: return f.modifiedSortValue();
        case FileTable::size: return qlonglong(f.size);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        QString hint;
        // A cell's hint starts with its whole text, which the cell may have to shorten; in compare mode
        // what the row offers follows.
        const auto help =
            column == FileTable::person || column == FileTable::file ? FileTable::rowHelp(m_analyzer, f) : std::nullopt;
        switch (column) {
        case FileTable::person:
            hint = DetailRules::folderOrOwner(f);
            if (help)
                hint += QLatin1String("\n") + *help;
            break;
        case FileTable::type: hint = FileTable::kindText(f); break;
        case FileTable::file:
            hint = DetailRules::relativeName(f);
            if (f.isPossibleDuplicate)
                hint += QLatin1String("\n") + t("duplicateHint");
            if (help)
                hint += QLatin1String("\n") + *help;
            break;
        case FileTable::provider: hint = FileTable::providerHint(f); break;
        default: break;
        }
        return kit::plainToolTipText(hint);
    }
    if (role == Qt::DecorationRole && column == FileTable::file)
        return kit::icon(FileTable::kindSymbol(f.kind), kit::Theme::current().tint(kindTint(f.kind)));
    if (role == Qt::ForegroundRole) {
        const bool absent = (column == FileTable::type && f.typeCode() == QLatin1String("~"))
                         || (column == FileTable::provider && !f.provenance.provider);
        if (absent)
            return kit::Theme::current().secondaryText();
        return {};
    }
    if (role == Qt::FontRole) {
        if (column == FileTable::person) {
            QFont font = kit::Theme::current().font(kit::TextStyle::callout);
            font.setBold(true);
            return font;
        }
        if (column == FileTable::date || column == FileTable::time || column == FileTable::size)
            return kit::Theme::current().monospaced(kit::TextStyle::caption);
        return kit::Theme::current().font(kit::TextStyle::callout);
    }
    if (role == Qt::TextAlignmentRole && column == FileTable::size)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FileTable::columnCount)
        return {};
    if (role == Qt::DisplayRole)
        return t(FileTable::headerKey(FileTable::Column(section)));
    return {};
}

} // namespace sorvid
