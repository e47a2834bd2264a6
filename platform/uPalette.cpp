#include "uPalette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>

namespace {

// The window grey of the palette that Qt's own style, Fusion, has on a light desktop.
constexpr QRgb LightWindow = qRgb(239, 239, 239);

bool IsLight(const QPalette& APalette) {
    return APalette.color(QPalette::Window).lightness() >
           APalette.color(QPalette::WindowText).lightness();
}

} // namespace

void UseLightPalette() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A desktop theme that can set its colour scheme aside then offers the style its light one.
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    QPalette palette = QApplication::style()->standardPalette();
    // From Qt 6.5, Fusion's palette follows a dark colour scheme, which Qt 6.8's desktop themes
    // keep however the game asks (6.11's KDE and GNOME themes set it aside). Qt then derives the
    // palette from the light window grey, every colour of it, so that none of the dark one's
    // comes in.
    if (!IsLight(palette)) {
        palette = QPalette(QColor(LightWindow));
        palette.setResolveMask(~QPalette::ResolveMask{0});
    }
    // An application palette of its own also takes the place of the palettes a desktop theme
    // gives to classes of widgets, such as menus.
    QApplication::setPalette(palette);
}
