#pragma once

// The game started as its main() starts it, in this process, for tests that need the start-up's
// own application object; one start per setting, since Qt reads the scale factors as it starts.

#include "Patience.h"
#include "uStartup.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// How long a test waits for the server, the window manager or a paint of the game it started.
inline const int Patience = LongLimitMs();

// A bare X server starts afresh when its last client leaves, forgetting its resources and
// refusing connections meanwhile; one connection held for the whole run keeps it as it is between
// the game's starts.
inline void KeepServer() {
    static xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    static_cast<void>(connection);
}

inline void SetVariable(const char* AName, const char* AValue) {
    if (AValue == nullptr)
        qunsetenv(AName);
    else
        qputenv(AName, AValue);
}

// The arguments a start of the game on the platform gets, as main() gets them: Qt takes its own
// options out of them, so each start needs a fresh set.
class TGameArguments {
public:
    explicit TGameArguments(const char* APlatform)
        : FWords{"stakor", "-platform", APlatform} {
        for (std::string& word : FWords)
            FValues.push_back(word.data());
        FValues.push_back(nullptr);
        Count = static_cast<int>(FWords.size());
    }

    // Qt's application object keeps a reference to it.
    int Count = 0;
    char** Values() { return FValues.data(); }

private:
    std::vector<std::string> FWords;
    std::vector<char*> FValues;
};

// Starts the game on the platform, hands its main window to ALook once the event loop runs, then
// closes the window, which ends the program.
inline void RunAndLook(const std::function<void(QWidget& AWindow)>& ALook,
                       const char* APlatform = "xcb") {
    KeepServer();
    bool looked = false;
    const auto look = [&ALook, &looked](QWidget& AWindow) {
        QTimer::singleShot(0, &AWindow, [&ALook, &looked, &AWindow] {
            ALook(AWindow);
            looked = true;
            AWindow.close();
        });
    };
    // As the program would, in this process: once more when the start-up asks.
    std::optional<int> status;
    for (int start = 0; start < 2 && !status; ++start) {
        TGameArguments arguments(APlatform);
        status = RunStakor(arguments.Count, arguments.Values(), look);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(looked) << "the game ended before its window was looked at";
}
