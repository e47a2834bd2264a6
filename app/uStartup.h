#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Runs once the windows exist, just before the main window is first shown.
using TBeforeShow = std::function<void(QWidget& AMainWindow)>;

// The game's whole start-up and run: the command line, the seed, the application with its fonts
// and icon, both windows and the event loop. Returns the program's exit status, or none when the
// program must start again from its beginning, in the environment this run has set: Qt reads the
// scale factors only as it starts, and a screen below a ratio of 1 needs factors of its own.
std::optional<int> RunStakor(int& AArgc, char** AArgv, const TBeforeShow& ABeforeShow = {});

// The program: RunStakor, and in its place the program's own file once more when it asks.
int StakorMain(int AArgc, char** AArgv, const TBeforeShow& ABeforeShow = {});

// Why the game cannot start with this value of QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS, read
// as Qt reads them; empty when it can.
QString ScaleFactorError(const QString& AVariable, const QString& AValue);
