#pragma once

#include <cstddef>
#include <optional>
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
    // The values of Qt's -platform and -display, for naming what could not open when Qt fails;
    // -platform may be given empty.
    std::optional<std::string> Platform;
    std::string Display;
};

// Reads the arguments before Qt starts, so that --help and --version are answered without a
// display: the first of -h, --help, -v and --version decides. "--" ends the options, and as the
// game takes no arguments nothing may follow it. Everything else is Qt's to take.
TCommandLine ParseCommandLine(int AArgc, const char* const* AArgv);

// What is left once Qt has taken its options: nothing, or an error naming the first argument.
TCommandLine LeftOver(int AArgc, const char* const* AArgv);

// Text from outside (an argument, a variable's value) fit to show on a terminal: control
// characters, bytes that are not UTF-8 and backslashes become \xNN and \\.
std::string Escaped(std::string_view AText);

// A message's text fit to show on a terminal: escaped as above but for the line breaks and tabs
// it is laid out with, and each line cut to LineLength characters.
std::string EscapedMessage(std::string_view AText);

// How many characters of a value a message quotes, and of a line of Qt's.
constexpr std::size_t ValueLength = 60;
constexpr std::size_t LineLength = 400;

// Text longer than ALength characters cut to that many: its start and its end, joined by an
// ellipsis. A byte that is not part of a UTF-8 character counts as one.
std::string Shortened(std::string_view AText, std::size_t ALength);

// The text of --help.
const char* Usage();
