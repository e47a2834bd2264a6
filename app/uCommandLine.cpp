#include "uCommandLine.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

TCommandLine Answer(TCommand ACommand) {
    return {ACommand, {}, 0, {}, {}};
}

TCommandLine Refused(std::string AError) {
    return {TCommand::cmError, std::move(AError), 0, {}, {}};
}

TCommandLine UnknownArgument(std::string_view AArgument) {
    return Refused("unknown argument '" + Shortened(AArgument, ValueLength) + "'");
}

std::string Hex(unsigned char AByte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", AByte);
    return text;
}

// The bytes the second one of a sequence may take after this lead byte: no overlong forms, no
// surrogates, and none of U+0080 to U+009F, control characters that terminals may obey too.
std::pair<unsigned char, unsigned char> SecondByteRange(unsigned char ALead) {
    switch (ALead) {
    case 0xC2:
    case 0xE0:
        return {0xA0, 0xBF};
    case 0xED:
        return {0x80, 0x9F};
    case 0xF0:
        return {0x90, 0xBF};
    case 0xF4:
        return {0x80, 0x8F};
    default:
        return {0x80, 0xBF};
    }
}

// The length of the printable UTF-8 character that AText starts with, or 0 if it starts with none.
std::size_t CharacterLength(std::string_view AText) {
    const auto lead = static_cast<unsigned char>(AText[0]);
    const std::size_t length = lead < 0xC2   ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || AText.size() < length)
        return 0;
    const auto [least, greatest] = SecondByteRange(lead);
    const auto second = static_cast<unsigned char>(AText[1]);
    if (second < least || second > greatest)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((static_cast<unsigned char>(AText[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The length of the character or stray byte that AText starts with.
std::size_t CharacterOrByte(std::string_view AText) {
    return static_cast<unsigned char>(AText[0]) < 0x80
               ? 1
               : std::max<std::size_t>(1, CharacterLength(AText));
}

// AText with control characters, stray bytes and backslashes escaped, but for those in AKept.
std::string EscapedBut(std::string_view AText, std::string_view AKept) {
    std::string result;
    std::size_t i = 0;
    while (i < AText.size()) {
        const auto byte = static_cast<unsigned char>(AText[i]);
        if (const std::size_t length = byte < 0x80 ? 0 : CharacterLength(AText.substr(i))) {
            result += AText.substr(i, length);
            i += length;
            continue;
        }
        if (byte == '\\')
            result += "\\\\";
        else if ((byte < 0x20 || byte >= 0x7F) && AKept.find(AText[i]) == std::string_view::npos)
            result += Hex(byte);
        else
            result += AText[i];
        ++i;
    }
    return result;
}

} // namespace

TCommandLine ParseCommandLine(int AArgc, const char* const* AArgv) {
    TCommandLine result;
    result.QtArguments = AArgc;
    for (int i = 1; i < AArgc; ++i) {
        const std::string_view argument = AArgv[i];
        if (argument == "--") {
            if (i + 1 < AArgc)
                return UnknownArgument(AArgv[i + 1]);
            result.QtArguments = i;
            break;
        }
        if (argument == "-h" || argument == "--help")
            return Answer(TCommand::cmHelp);
        if (argument == "-v" || argument == "--version")
            return Answer(TCommand::cmVersion);
        // Qt reads --name as -name, and the next argument as its value.
        const std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
        if (i + 1 == AArgc)
            continue;
        if (name == "-platform")
            result.Platform = AArgv[++i];
        else if (name == "-display")
            result.Display = AArgv[++i];
    }
    return result;
}

TCommandLine LeftOver(int AArgc, const char* const* AArgv) {
    return AArgc > 1 ? UnknownArgument(AArgv[1]) : TCommandLine{};
}

std::string Escaped(std::string_view AText) {
    return EscapedBut(AText, {});
}

std::string EscapedMessage(std::string_view AText) {
    std::string result;
    for (;;) {
        const std::size_t end = AText.find('\n');
        result += EscapedBut(Shortened(AText.substr(0, end), LineLength), "\t");
        if (end == std::string_view::npos)
            return result;
        result += '\n';
        AText.remove_prefix(end + 1);
    }
}

std::string Shortened(std::string_view AText, std::size_t ALength) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < AText.size(); i += CharacterOrByte(AText.substr(i)))
        starts.push_back(i);
    if (starts.size() <= ALength)
        return std::string(AText);
    // The ellipsis is one of the characters; the start keeps the odd one.
    const std::size_t kept = ALength == 0 ? 0 : ALength - 1;
    const std::size_t tail = kept / 2;
    const std::size_t tailStart = tail == 0 ? AText.size() : starts[starts.size() - tail];
    return std::string(AText.substr(0, starts[kept - tail])) + "\u2026" +
           std::string(AText.substr(tailStart));
}

const char* Usage() {
    return "Usage: stakor [OPTION]...\n"
           "My Stakor, a falling-block puzzle game. It opens a window, so it needs a desktop\n"
           "session (X11 or Wayland).\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -v, --version    show the version and exit\n"
           "  --               end the options; as the game takes no arguments, nothing\n"
           "                   may follow\n"
           "\n"
           "Qt's standard options work too, such as -platform NAME, -display DISPLAY,\n"
           "-style STYLE, -qwindowgeometry WIDTHxHEIGHT+X+Y and -reverse. The game needs\n"
           "scale factors from 0.1 to 10 (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and the\n"
           "screen's own, multiplied).\n"
           "\n"
           "Exit status: 0 when the game ends, and after --help and --version; 1 when it\n"
           "cannot start (no display, no such platform, a scale factor out of range) or\n"
           "cannot write its answer; 2 for an argument that neither Qt nor the game takes.\n";
}
