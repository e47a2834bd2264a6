#pragma once

// How long a test waits for what should come: a window on screen, a repaint, a program's start
// or end, a server's answer. A limit is spent only when that does not come, so it is generous.
// On a loaded machine STAKOR_TEST_PATIENCE, a factor (1 unless set), stretches every limit at
// once, those of tests/atspi/atspi-check.py and of the display servers' start too:
//
//     STAKOR_TEST_PATIENCE=3 ./test.sh
//
// A time that is part of what a test checks (a picture that holds still for a while) is no limit
// and stays as it is. The standard library only: test binaries that link no Qt include it too.

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

// STAKOR_TEST_PATIENCE, or 1 where it is not a number above 0; read alike in every locale.
inline double PatienceFactor() {
    static const double factor = [] {
        const char* text = std::getenv("STAKOR_TEST_PATIENCE");
        double value = 0;
        if (text != nullptr) {
            const char* end = text + std::strlen(text);
            const auto [last, error] = std::from_chars(text, end, value);
            if (error != std::errc{} || last != end)
                value = 0;
        }
        return std::isfinite(value) && value > 0 ? value : 1.0;
    }();
    return factor;
}

inline std::chrono::milliseconds Stretched(std::chrono::milliseconds ALimit) {
    return std::chrono::milliseconds(
        std::llround(static_cast<double>(ALimit.count()) * PatienceFactor()));
}

// For what this process and its display server do: a window shown, activated or closed, a
// repaint, a timer's tick. As long as Qt's own waits take unless told.
inline std::chrono::milliseconds ShortLimit() {
    return Stretched(std::chrono::seconds(5));
}

// For what waits on another program or on a start-up: a game started or ended, a window
// manager, a compositor or the accessibility bus, the game's own start-up in this process.
inline std::chrono::milliseconds LongLimit() {
    return Stretched(std::chrono::seconds(20));
}

// The same in the int milliseconds that Qt's waits take.
inline int ShortLimitMs() {
    return static_cast<int>(ShortLimit().count());
}

inline int LongLimitMs() {
    return static_cast<int>(LongLimit().count());
}

// Polls until ACondition holds, without running an event loop: for a thread of a test's own, or a
// test that watches another program. False when the limit passes first.
inline bool PollUntil(const std::function<bool()>& ACondition,
                      std::chrono::milliseconds ALimit = LongLimit()) {
    const auto deadline = std::chrono::steady_clock::now() + ALimit;
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
