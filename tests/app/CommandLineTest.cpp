#include "uCommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

TCommandLine Parse(std::initializer_list<const char*> AArguments) {
    std::vector<const char*> argv{"stakor"};
    argv.insert(argv.end(), AArguments);
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, DecidesWhatToDo) {
    struct TCase {
        const char* Name;
        std::initializer_list<const char*> Arguments;
        TCommand Command;
    };
    const TCase cases[] = {
        {"no arguments", {}, TCommand::cmRun},
        {"--help", {"--help"}, TCommand::cmHelp},
        {"-h", {"-h"}, TCommand::cmHelp},
        {"--version", {"--version"}, TCommand::cmVersion},
        {"-v", {"-v"}, TCommand::cmVersion},
        {"help before a mistake", {"--help", "--bogus"}, TCommand::cmHelp},
        {"a mistake before help", {"--bogus", "--help"}, TCommand::cmError},
        {"help after Qt options", {"-style", "fusion", "-reverse", "--help"}, TCommand::cmHelp},
        {"an option's value is not read as an option", {"-platform", "--help"}, TCommand::cmRun},
        {"Qt options with one dash",
         {"-platform", "xcb", "-display", ":1", "-style", "fusion", "-qwindowgeometry",
          "600x400+10+10", "-qwindowtitle", "T", "-reverse", "-session", "s1", "-nograb"},
         TCommand::cmRun},
        {"Qt options with two dashes",
         {"--platform", "xcb", "--platformtheme", "gtk3", "--widgetcount", "--name", "n",
          "--visual", "33", "--qwindowicon", "i.png", "--plugin", "evdevtouch"},
         TCommand::cmRun},
        {"X11 aliases", {"-geometry", "600x400", "-title", "T", "-icon", "i.png"}, TCommand::cmRun},
        {"joined values",
         {"-style=fusion", "--stylesheet=s.qss", "-qmljsdebugger=port:1"},
         TCommand::cmRun},
        {"separate values of joinable options",
         {"-stylesheet", "s.qss", "-qmljsdebugger", "p"},
         TCommand::cmRun},
        {"unknown option", {"--bogus"}, TCommand::cmError},
        {"a word", {"level5"}, TCommand::cmError},
        {"a lone dash", {"-"}, TCommand::cmError},
        {"a lone double dash", {"--"}, TCommand::cmError},
        {"empty argument", {""}, TCommand::cmError},
        {"a Qt option's name as a prefix", {"-platforms", "xcb"}, TCommand::cmError},
        {"a joined value where Qt takes none", {"-platform=xcb"}, TCommand::cmError},
        {"a joined value on a flag", {"-reverse=1"}, TCommand::cmError},
        {"a value missing at the end", {"-style"}, TCommand::cmError},
        {"a value missing after two dashes", {"--display"}, TCommand::cmError},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Parse(c.Arguments).Command, c.Command);
    }
}

TEST(CommandLineTest, ErrorNamesTheArgument) {
    EXPECT_EQ(Parse({"-reverse", "--bogus", "x"}).Error, "unknown argument '--bogus'");
    EXPECT_EQ(Parse({"-platform=xcb"}).Error, "unknown argument '-platform=xcb'");
    EXPECT_EQ(Parse({"--display"}).Error, "option '--display' needs a value");
}

// The start-up names them when Qt cannot open the window system.
TEST(CommandLineTest, KeepsThePlatformAndTheDisplay) {
    const TCommandLine given =
        Parse({"-platform", "xcb", "--display", ":7", "-platform", "wayland"});
    EXPECT_EQ(given.Platform, "wayland");
    EXPECT_EQ(given.Display, ":7");

    const TCommandLine none = Parse({"-style", "fusion", "-name", ":8"});
    EXPECT_EQ(none.Platform, "");
    EXPECT_EQ(none.Display, "");
}

} // namespace
