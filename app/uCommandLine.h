#pragma once

#include <string>
#include <string_view>

// What the command line asks for.
enum class TCommand { cmRun, cmHelp, cmVersion, cmError };

struct TCommandLine {
    TCommand Command = TCommand::cmRun;
    // For cmError: what is wrong, in one line, the argument as given.
    std::string Error;
    // How many arguments, the program's name included, go on to Qt: all but a closing "--".
    int QtArguments = 0;
    // The values of Qt's -platform and -display options as Qt reads them, empty when not given,
    // for naming them when Qt cannot open the window system.
    std::string Platform;
    std::string Display;
};

// Reads the arguments before Qt starts, so that --help and --version are answered without a
// display. Only -h, --help, -v, --version and "--" are the game's; the first of them decides.
// "--" ends the options, and as the game takes no other arguments nothing may follow it.
// Everything else is left for Qt's application object to take.
TCommandLine ParseCommandLine(int AArgc, const char* const* AArgv);

// What is left once Qt has taken its options: nothing, or an error naming the first argument.
TCommandLine LeftOver(int AArgc, const char* const* AArgv);

// Text from outside (an argument, a variable's value) fit to show on a terminal: control
// characters, bytes that are not UTF-8 and backslashes become \xNN and \\.
std::string Escaped(std::string_view AText);

// The text of --help.
const char* Usage();
