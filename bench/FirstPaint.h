#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

// Ends the program once the window's first paint has been put on screen, printing the steady
// clock at that moment and the number of widgets the program made.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget& AWindow)
        : QObject(&AWindow) {
        AWindow.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            // The window's children paint and the backing store is flushed before a zero
            // timer runs.
            QTimer::singleShot(0, this, &TFirstPaint::Report);
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void Report() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first_paint_ns %lld\nwidgets %lld\n",
                    static_cast<long long>(std::chrono::nanoseconds(now).count()),
                    static_cast<long long>(QApplication::allWidgets().size()));
        std::fflush(stdout);
        QApplication::quit();
    }

    bool FSeen = false;
};
