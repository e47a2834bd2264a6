#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

// Takes a top-level window that another X11 client destroyed for closed: the main window's
// closing ends the program, another window hides and gets a new native window at its next show.
// The errors that Qt's requests to the dead window bring are dropped. Installed on the
// application for the whole run; no other window system lets a client destroy another's window.
class TDestroyedWindows : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& AType, void* AMessage, qintptr* AResult) override;

private:
    void Destroyed(std::uint32_t AWindow);
    bool IsDead(std::uint32_t AWindow) const;

    std::vector<std::uint32_t> FDead;
};
