#include "uLabel.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// The pen that widens each stroke, as a part of the font's pixel size: 0.8 at 16 pixels.
constexpr qreal EmboldeningPerPixel = 0.05;

} // namespace

TLabel::TLabel(QWidget* AParent)
    : QLabel(AParent) {}

void TLabel::paintEvent(QPaintEvent* AEvent) {
    if (!font().bold() || text().isEmpty()) {
        QLabel::paintEvent(AEvent);
        return;
    }
    const QFontMetrics metrics(font());
    const QRect bounds = style()->itemTextRect(
        metrics, contentsRect(), static_cast<int>(alignment().toInt()), isEnabled(), text());
    QPainterPath outlines;
    outlines.addText(bounds.left(), bounds.top() + metrics.ascent(), font(), text());
    const QColor colour = palette().color(foregroundRole());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outlines, colour);
    painter.strokePath(outlines, QPen(colour, QFontInfo(font()).pixelSize() * EmboldeningPerPixel));
}
