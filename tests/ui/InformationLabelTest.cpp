#include "uGame.h"
#include "uLabel.h"

#include <QFontInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How much of AText's colour AImage holds over its background, in whole pixels' worth: each
// pixel counts for how far it lies from the background towards the text, along the channel
// where the two differ most.
double Ink(const QImage& AImage, QColor AText) {
    const QColor background = AImage.pixelColor(0, 0);
    const int channels[][2] = {{background.red(), AText.red()},
                               {background.green(), AText.green()},
                               {background.blue(), AText.blue()}};
    const auto widest =
        std::max_element(std::begin(channels), std::end(channels), [](const int* A, const int* B) {
            return std::abs(A[0] - A[1]) < std::abs(B[0] - B[1]);
        });
    const int channel = static_cast<int>(widest - std::begin(channels));
    const auto value = [channel](QColor AColour) {
        return channel == 0 ? AColour.red() : channel == 1 ? AColour.green() : AColour.blue();
    };
    const double span = value(AText) - value(background);
    double ink = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            ink +=
                std::clamp((value(AImage.pixelColor(x, y)) - value(background)) / span, 0.0, 1.0);
    return ink;
}

} // namespace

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
        const double bold = Ink(label->grab().toImage(), blue);
        const double plain = Ink(regular.grab().toImage(), blue);
        EXPECT_GE(bold, 1.3 * plain) << "ink " << bold << " against " << plain;
    }
}
