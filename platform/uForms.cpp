#include "uForms.h"

#include "uFramePlacement.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The top-left corner that centres a window of this size in the area; where it does not fit, the
// corner stays inside, since the title bar and the menu bar are there.
QPoint CentredCorner(QSize AWindow, const QRect& AArea) {
    const auto place = [](int AStart, int ALength, int AWindowLength) {
        const qint64 centred = AStart + (qint64{ALength} - AWindowLength) / 2;
        return static_cast<int>(std::max<qint64>(AStart, centred));
    };
    return {place(AArea.left(), AArea.width(), AWindow.width()),
            place(AArea.top(), AArea.height(), AWindow.height())};
}

} // namespace

void CenterOnScreen(QWidget& AWindow) {
    const QScreen* screen = AWindow.screen();
    if (screen == nullptr || PlaceOnX11Screen(AWindow, *screen, CentredCorner))
        return;
    const QRect outer = AWindow.geometry();
    const QPoint corner = CentredCorner(outer.size(), screen->availableGeometry());
    AWindow.move(AWindow.pos() + corner - outer.topLeft());
}

void FocusFirstTabStop(QWidget& AWindow) {
    for (QWidget* control = AWindow.nextInFocusChain(); control != &AWindow;
         control = control->nextInFocusChain()) {
        if (control->window() == &AWindow && (control->focusPolicy() & Qt::TabFocus) != 0 &&
            control->isEnabled() && control->isVisibleTo(&AWindow)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void RegisterFormFonts() {
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString path = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
    }
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}
