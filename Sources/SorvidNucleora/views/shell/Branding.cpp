#include "views/shell/Branding.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace sorvid {

namespace {
const QString logoPath = QStringLiteral(":/images/logo.svg");
}

bool SorvidBranding::hasLogo()
{
    return QFile::exists(logoPath) && QSvgRenderer(logoPath).isValid();
}

const QIcon& SorvidBranding::logo()
{
    static const QIcon icon(logoPath);
    return icon;
}

SorvidLogo::SorvidLogo(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void SorvidLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(logoPath);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(rect()));
}

} // namespace sorvid
