#include "Pixels.h"

#include "uGame.h"
#include "uLabel.h"

#include <QFontInfo>
#include <QLabel>

// The information panel's labels, as the form stores them.
TEST(InformationLabelTest, BoldBlueTahomaThatLooksBoldAtTheStoredWidths) {
    TfrmStakor form;
    struct TCase {
        const char* Name;
        int Width;
    };
    const TCase cases[] = {
        {"lblLevel", 58},  {"lblLines", 42},       {"lblRemain", 62},
        {"lblPoints", 45}, {"lblTotalPoints", 60},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        auto* label = form.findChild<TLabel*>(QLatin1String(test.Name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 16);
        EXPECT_TRUE(label->font().bold());
        const QColor blue(0, 0, 255);
        EXPECT_EQ(label->palette().color(label->foregroundRole()), blue);
        EXPECT_LE(std::abs(label->width() - test.Width), 2) << label->width();

        QLabel regular(label->text());
        QFont face = label->font();
        face.setBold(false);
        regular.setFont(face);
        regular.setPalette(label->palette());
        regular.adjustSize();
        const double bold = TextInk(label->grab().toImage(), blue);
        const double plain = TextInk(regular.grab().toImage(), blue);
        EXPECT_GE(bold, 1.3 * plain) << "ink " << bold << " against " << plain;
    }
}
