#include "uCommandLine.h"

#include <cstdio>
#include <utility>

namespace {

TCommandLine Answer(TCommand ACommand) {
    return {ACommand, {}, 0, {}, {}};
}

TCommandLine UnknownArgument(std::string_view AArgument) {
    return {TCommand::cmError, "unknown argument '" + std::string(AArgument) + "'", 0, {}, {}};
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
        // Qt reads --name as -name and takes the next argument as its value.
        const std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
        if (name == "-platform" && i + 1 < AArgc)
            result.Platform = AArgv[i + 1];
        else if (name == "-display" && i + 1 < AArgc)
            result.Display = AArgv[i + 1];
    }
    return result;
}

TCommandLine LeftOver(int AArgc, const char* const* AArgv) {
    return AArgc > 1 ? UnknownArgument(AArgv[1]) : TCommandLine{};
}

std::string Escaped(std::string_view AText) {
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
        else if (byte < 0x20 || byte >= 0x7F)
            result += Hex(byte);
        else
            result += AText[i];
        ++i;
    }
    return result;
}

const char* Usage() {
    return "Usage: stakor [OPTION]...\n"
           "My Stakor, a falling-block puzzle game. It opens a window, so it needs a desktop\n"
           "session (X11 or Wayland).\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -v, --version    show the version and exit\n"
           "\n"
           "Qt's standard options work too, such as -platform NAME, -display DISPLAY,\n"
           "-style STYLE, -qwindowgeometry WIDTHxHEIGHT+X+Y and -reverse.\n";
}
