#include "views/kit/Icons.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace sorvid::kit {

namespace {

const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        QFile file(QStringLiteral(":/icons/symbols.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() >= 2)
                out.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
        }
        return out;
    }();
    return table;
}

QByteArray svgOf(const QString& symbol)
{
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(symbol);
    if (it != cache.end())
        return *it;
    QByteArray svg;
    const QString file = symbolTable().value(symbol);
    if (!file.isEmpty()) {
        QFile f(QStringLiteral(":/icons/%1.svg").arg(file));
        if (f.open(QIODevice::ReadOnly))
            svg = f.readAll();
    }
    cache.insert(symbol, svg);
    return svg;
}

} // namespace

bool hasSymbol(const QString& symbol)
{
    return symbolTable().contains(symbol);
}

QPixmap iconPixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio)
{
    QByteArray svg = svgOf(symbol);
    if (svg.isEmpty())
        return {};
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    const int pixels = int(size * devicePixelRatio + 0.5);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (color.alpha() < 255)
            painter.setOpacity(color.alphaF());
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon icon(const QString& symbol, const QColor& color)
{
    QIcon out;
    for (int size : {16, 20, 24, 32, 48})
        for (qreal ratio : {1.0, 2.0}) {
            out.addPixmap(iconPixmap(symbol, color, size, ratio));
            // On a selected row the symbol takes the selection's text colour; Qt's own selected form tints
            // it with the selection colour itself, which hides it on the row.
            out.addPixmap(iconPixmap(symbol, Qt::white, size, ratio), QIcon::Selected);
        }
    return out;
}

QIcon icon(const QString& symbol)
{
    const Theme& theme = Theme::current();
    QIcon out = icon(symbol, theme.text());
    for (int size : {16, 20, 24, 32})
        out.addPixmap(iconPixmap(symbol, theme.tertiaryText(), size), QIcon::Disabled);
    return out;
}

namespace {

QLabel* symbolLabel(const QString& symbol, std::function<QColor()> color, std::function<int()> size)
{
    auto* label = new QLabel;
    const auto paint = [label, symbol, color = std::move(color), size = std::move(size)] {
        label->setPixmap(iconPixmap(symbol, color(), size(), label->devicePixelRatioF()));
    };
    paint();
    QObject::connect(&Theme::current(), &Theme::changed, label, paint);
    return label;
}

} // namespace

QLabel* symbolLabel(const QString& symbol, std::function<QColor()> color, int size)
{
    return symbolLabel(symbol, std::move(color), std::function<int()>([size] { return size; }));
}

QLabel* symbolLabel(const QString& symbol, std::function<QColor()> color, TextStyle style)
{
    return symbolLabel(symbol, std::move(color),
                       std::function<int()>([style] { return QFontMetrics(Theme::current().font(style)).height(); }));
}

} // namespace sorvid::kit

namespace sorvid::kit {

QPixmap imagePixmap(const QString& name, QSize size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const QSize pixels = size * devicePixelRatio;
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        const QRectF target(QPointF((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2),
                            fitted);
        renderer.render(&painter, target);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace sorvid::kit
