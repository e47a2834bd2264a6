#include "Pixels.h"

#include "uLabel.h"

#include <QFont>

// Beside a QLabel with the same font and text: bold text heavier at the same size, other text
// the same picture.
TEST(LabelTest, DrawsBoldTextHeavierAtItsOwnWidth) {
    const QColor blue(0, 0, 255);
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(16);
        font.setBold(bold);
        QPalette palette;
        palette.setColor(QPalette::WindowText, blue);
        TLabel label;
        QLabel plain;
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain}) {
            each->setFont(font);
            each->setPalette(palette);
            each->setText(QStringLiteral("Remain 100"));
            each->adjustSize();
        }
        EXPECT_EQ(label.size(), plain.size());
        const QImage drawn = label.grab().toImage();
        const QImage reference = plain.grab().toImage();
        if (bold)
            EXPECT_GE(TextInk(drawn, blue), 1.3 * TextInk(reference, blue));
        else
            EXPECT_EQ(drawn, reference);
    }
}
