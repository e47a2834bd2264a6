#pragma once

#include <QLabel>

// A label whose bold text looks bold. Tahoma Bold, as Debian ships it, has bold widths but
// strokes hardly heavier than the regular face, so bold text is drawn as its glyph outlines,
// filled and stroked with a thin pen: heavier, and exactly as wide. Other text is a QLabel's.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* AParent = nullptr);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};
