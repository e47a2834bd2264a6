#pragma once

#include <string>

// What the command line asks for.
enum class TCommand { cmRun, cmHelp, cmVersion, cmError };

struct TCommandLine {
    TCommand Command = TCommand::cmRun;
    // For cmError: what is wrong, in one line.
    std::string Error;
    // The values of Qt's -platform and -display options, empty when not given.
    std::string Platform;
    std::string Display;
};

// Reads the arguments without opening anything, so that --help, --version and mistakes are
// answered without a display. The game has no options of its own beyond those two; Qt's
// standard options are let through for the application object, and anything else is an error.
// The first of --help, --version or an error decides.
TCommandLine ParseCommandLine(int AArgc, const char* const* AArgv);

// The text of --help.
const char* Usage();
