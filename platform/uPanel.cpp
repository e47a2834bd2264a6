#include "uPanel.h"

#include <QPainter>

TPanel::TPanel(QWidget* AParent)
    : QFrame(AParent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& ACaption) {
    FCaption = ACaption;
    update();
}

void TPanel::paintEvent(QPaintEvent* AEvent) {
    QFrame::paintEvent(AEvent);
    if (FCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}
