#include "uForms.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget& AWindow) {
    const QScreen* screen = AWindow.screen();
    if (screen == nullptr)
        return;
    QRect frame = AWindow.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    AWindow.move(frame.topLeft());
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
