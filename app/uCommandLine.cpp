#include "uCommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

enum class TQtValue {
    qvNone,
    qvNext,        // -style fusion
    qvNextOrJoined // -style fusion or -style=fusion
};

struct TQtOption {
    std::string_view Name;
    TQtValue Value;
};

// What Qt 6.4 takes out of the command line: the core, the GUI and widget application objects and
// the xcb platform plugin. The xcb plugin's -geometry, -title and -icon are aliases for the
// -qwindow ones.
constexpr std::array QtOptions{
    TQtOption{"-qmljsdebugger", TQtValue::qvNextOrJoined},
    TQtOption{"-platform", TQtValue::qvNext},
    TQtOption{"-platformpluginpath", TQtValue::qvNext},
    TQtOption{"-platformtheme", TQtValue::qvNext},
    TQtOption{"-plugin", TQtValue::qvNext},
    TQtOption{"-qwindowgeometry", TQtValue::qvNext},
    TQtOption{"-geometry", TQtValue::qvNext},
    TQtOption{"-qwindowtitle", TQtValue::qvNext},
    TQtOption{"-title", TQtValue::qvNext},
    TQtOption{"-qwindowicon", TQtValue::qvNext},
    TQtOption{"-icon", TQtValue::qvNext},
    TQtOption{"-reverse", TQtValue::qvNone},
    TQtOption{"-session", TQtValue::qvNext},
    TQtOption{"-testability", TQtValue::qvNone},
    TQtOption{"-style", TQtValue::qvNextOrJoined},
    TQtOption{"-stylesheet", TQtValue::qvNextOrJoined},
    TQtOption{"-widgetcount", TQtValue::qvNone},
    TQtOption{"-qdevel", TQtValue::qvNone},
    TQtOption{"-qdebug", TQtValue::qvNone},
    TQtOption{"-display", TQtValue::qvNext},
    TQtOption{"-name", TQtValue::qvNext},
    TQtOption{"-visual", TQtValue::qvNext},
    TQtOption{"-nograb", TQtValue::qvNone},
    TQtOption{"-dograb", TQtValue::qvNone},
};

const TQtOption* FindQtOption(std::string_view AName) {
    const auto found =
        std::find_if(QtOptions.begin(), QtOptions.end(),
                     [AName](const TQtOption& AOption) { return AOption.Name == AName; });
    return found == QtOptions.end() ? nullptr : &*found;
}

TCommandLine Failure(std::string AError) {
    return {TCommand::cmError, std::move(AError), {}, {}};
}

} // namespace

TCommandLine ParseCommandLine(int AArgc, const char* const* AArgv) {
    TCommandLine result;
    for (int i = 1; i < AArgc; ++i) {
        const std::string_view argument = AArgv[i];
        if (argument == "-h" || argument == "--help")
            return {TCommand::cmHelp, {}, {}, {}};
        if (argument == "-v" || argument == "--version")
            return {TCommand::cmVersion, {}, {}, {}};

        // Qt reads --name as -name.
        const std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
        const std::size_t equals = name.find('=');
        const TQtOption* option = FindQtOption(name.substr(0, equals));
        const bool joined = equals != std::string_view::npos;
        if (option == nullptr || (joined && option->Value != TQtValue::qvNextOrJoined))
            return Failure("unknown argument '" + std::string(argument) + "'");
        if (option->Value == TQtValue::qvNone)
            continue;

        std::string value;
        if (joined)
            value = name.substr(equals + 1);
        else if (i + 1 < AArgc)
            value = AArgv[++i];
        else
            return Failure("option '" + std::string(argument) + "' needs a value");
        if (option->Name == "-platform")
            result.Platform = value;
        else if (option->Name == "-display")
            result.Display = value;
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
