#include "uCommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<const char*> Arguments(std::initializer_list<const char*> AArguments) {
    std::vector<const char*> argv{"stakor"};
    argv.insert(argv.end(), AArguments);
    return argv;
}

std::string Repeated(const std::string& AText, std::size_t ACount) {
    std::string result;
    for (std::size_t i = 0; i < ACount; ++i)
        result += AText;
    return result;
}

TCommandLine Parse(std::initializer_list<const char*> AArguments) {
    const std::vector<const char*> argv = Arguments(AArguments);
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, DecidesWhatToDo) {
    struct TCase {
        const char* Name;
        std::initializer_list<const char*> Arguments;
        TCommand Command;
        // The arguments Qt gets, the program's name included.
        int QtArguments;
    };
    const TCase cases[] = {
        {"no arguments", {}, TCommand::cmRun, 1},
        {"--help", {"--help"}, TCommand::cmHelp, 0},
        {"-h", {"-h"}, TCommand::cmHelp, 0},
        {"--version", {"--version"}, TCommand::cmVersion, 0},
        {"-v", {"-v"}, TCommand::cmVersion, 0},
        {"the first of help and version decides", {"-v", "--help"}, TCommand::cmVersion, 0},
        {"help after what Qt is left to judge",
         {"-style", "fusion", "--bogus", "-h"},
         TCommand::cmHelp,
         0},
        {"Qt's options and the rest go to Qt",
         {"-style", "fusion", "--bogus", "word"},
         TCommand::cmRun,
         5},
        {"a lone double dash ends the options", {"--"}, TCommand::cmRun, 1},
        {"Qt's options before a double dash",
         {"-reverse", "-style", "fusion", "--"},
         TCommand::cmRun,
         4},
        {"help before a double dash", {"--help", "--", "word"}, TCommand::cmHelp, 0},
        {"a word after a double dash", {"--", "word"}, TCommand::cmError, 0},
        {"help after a double dash is a word", {"--", "--help"}, TCommand::cmError, 0},
        {"a second double dash", {"--", "--"}, TCommand::cmError, 0},
        {"help and version only as whole arguments",
         {"--helpme", "-hv", "--version=1"},
         TCommand::cmRun,
         4},
        {"a value that Qt reads as given", {"-platform", "", "--style", "-"}, TCommand::cmRun, 5},
        {"a value-taking option of Qt's, last, is Qt's to judge",
         {"-platform"},
         TCommand::cmRun,
         2},
        {"an option that takes no value, last", {"-reverse"}, TCommand::cmRun, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCommandLine commandLine = Parse(c.Arguments);
        EXPECT_EQ(commandLine.Command, c.Command);
        if (c.Command == TCommand::cmRun) {
            EXPECT_EQ(commandLine.QtArguments, c.QtArguments);
        }
    }
}

TEST(CommandLineTest, RefusesWhatQtLeaves) {
    EXPECT_EQ(Parse({"--", "\x1b[2J", "x"}).Error, "unknown argument '\x1b[2J'");

    const std::vector<const char*> nothing = Arguments({});
    EXPECT_EQ(LeftOver(1, nothing.data()).Command, TCommand::cmRun);
    const std::vector<const char*> left = Arguments({"--bogus", "word"});
    const TCommandLine refused = LeftOver(3, left.data());
    EXPECT_EQ(refused.Command, TCommand::cmError);
    EXPECT_EQ(refused.Error, "unknown argument '--bogus'");
}

// The start-up names them when Qt cannot open the window system.
TEST(CommandLineTest, KeepsThePlatformAndTheDisplay) {
    const TCommandLine given =
        Parse({"-platform", "xcb", "--display", ":7", "--platform", "wayland", "-display"});
    EXPECT_EQ(given.Platform, "wayland");
    EXPECT_EQ(given.Display, ":7");

    EXPECT_EQ(Parse({"-platform", ""}).Platform, "") << "given, and empty";

    const TCommandLine none = Parse({"-style", "xcb", "-name", ":8", "-platforms", "x"});
    EXPECT_EQ(none.Platform, std::nullopt);
    EXPECT_EQ(none.Display, "");
}

TEST(CommandLineTest, EscapesWhatATerminalWouldObey) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Shown;
    };
    const TCase cases[] = {
        {"plain", "-qwindowtitle", "-qwindowtitle"},
        {"escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"line feed, return, tab, bell", "a\nb\rc\td\a", "a\\x0ab\\x0dc\\x09d\\x07"},
        {"delete", "\x7f", "\\x7f"},
        {"a backslash, so that an escape cannot be faked", "\\x1b", "\\\\x1b"},
        {"UTF-8 letters and symbols", "\xc3\x84rger \xe2\x9c\x93 \xf0\x9f\x8e\xae",
         "\xc3\x84rger \xe2\x9c\x93 \xf0\x9f\x8e\xae"},
        {"C1 control character CSI in UTF-8",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"lone C1 byte",
         "\x9b"
         "31m",
         "\\x9b31m"},
        {"the first printable character after C1", "\xc2\xa0", "\xc2\xa0"},
        {"cut-off sequence", "\xe2\x9c", "\\xe2\\x9c"},
        {"overlong escape in two bytes", "\xc0\x9b", "\\xc0\\x9b"},
        {"overlong escape in three bytes", "\xe0\x80\x9b", "\\xe0\\x80\\x9b"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"the last character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Escaped(c.Text), c.Shown);
    }
}

TEST(CommandLineTest, CutsLongTextInTheMiddle) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::size_t Length;
        std::string Shown;
    };
    const TCase cases[] = {
        {"short enough", "abcdef", 6, "abcdef"},
        {"one too many: the start keeps the odd character", "abcdefg", 6, "abc\u2026fg"},
        {"characters, not bytes", "\xc3\x84\xc3\x96\xc3\x9c\xe2\x9c\x93\xf0\x9f\x8e\xae", 4,
         "\xc3\x84\xc3\x96\u2026\xf0\x9f\x8e\xae"},
        {"a stray byte is one", "\xff\xfe\xfd\xfc", 3, "\xff\u2026\xfc"},
        {"a cut-off sequence is a byte each", "ab\xe2\x9c", 3, "a\u2026\x9c"},
        {"nothing left but the ellipsis", "abc", 1, "\u2026"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Shortened(c.Text, c.Length), c.Shown);
    }
}

// Qt lays its messages out in lines and tabs; anything else a terminal would obey is escaped.
TEST(CommandLineTest, EscapesMessagesLineByLine) {
    const std::string longLine = "<" + std::string(LineLength * 3, 'x') + ">";
    const std::string cutLine = "<" + std::string(LineLength / 2 - 1, 'x') + "\u2026" +
                                std::string(LineLength / 2 - 2, 'x') + ">";
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Shown;
    };
    const TCase cases[] = {
        {"lines and tabs kept", "style 'x' ignored.\n\tAvailable: a, b\n",
         "style 'x' ignored.\n\tAvailable: a, b\n"},
        {"control characters escaped", "'\x1b]0;X\x07' and \r\x1b[2J",
         "'\\x1b]0;X\\x07' and \\x0d\\x1b[2J"},
        {"each line cut on its own", "short\n" + longLine + "\n" + longLine,
         "short\n" + cutLine + "\n" + cutLine},
        {"cut before escaping, so that no escape is split", std::string(LineLength, '\x1b') + "!",
         Repeated("\\x1b", LineLength / 2) + "\u2026" + Repeated("\\x1b", LineLength / 2 - 2) +
             "!"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EscapedMessage(c.Text), c.Shown);
    }
}

} // namespace
