#include "uStartup.h"

#include "uAbout.h"
#include "uCommandLine.h"
#include "uDestroyedWindows.h"
#include "uForms.h"
#include "uGame.h"
#include "uPalette.h"
#include "uRuntime.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Below this the playfield's cells shrink under a device pixel; above it a window takes hundreds
// of megabytes and outgrows any screen.
constexpr double LeastScale = 0.1;
constexpr double GreatestScale = 10;

bool UsableScale(double AFactor) {
    return AFactor >= LeastScale && AFactor <= GreatestScale;
}

QString UsableScales() {
    return QStringLiteral("the game needs scale factors from %1 to %2")
        .arg(LeastScale)
        .arg(GreatestScale);
}

// One line of ours on standard error; whatever it quotes from outside cannot reach the terminal
// as a control sequence.
void PrintError(const std::string& ALine) {
    std::fprintf(stderr, "stakor: %s\n", Escaped(ALine).c_str());
    std::fflush(stderr);
}

// A value from outside as a message quotes it: whole, or its start and end.
QString Quoted(const QString& AValue) {
    return QString::fromStdString(Shortened(AValue.toStdString(), ValueLength));
}

int Fail(const QString& ALine) {
    PrintError(ALine.toStdString());
    return ExitFailure;
}

// The command line of the start-up while Qt builds the application object, for naming what
// could not open; none before and after.
std::optional<TCommandLine> Starting;

// The help or the version on standard output; one that cannot be written there fails, as for any
// command-line tool.
int Print(const char* AText) {
    if (std::fputs(AText, stdout) != EOF && std::fflush(stdout) == 0)
        return EXIT_SUCCESS;
    PrintError(std::string("cannot write to standard output: ") + std::strerror(errno));
    return ExitFailure;
}

// Help, version or a mistake, each answered without opening anything.
int Answer(const TCommandLine& ACommandLine) {
    if (ACommandLine.Command == TCommand::cmHelp)
        return Print(Usage());
    if (ACommandLine.Command == TCommand::cmVersion)
        return Print("My Stakor " STAKOR_VERSION "\n");
    PrintError(ACommandLine.Error);
    std::fputs(Usage(), stderr);
    return ExitUsage;
}

// Whether Qt was to open a desktop session's display: the platform left to Qt, or each one asked
// for, as in "xcb;wayland:option", X11's or Wayland's; -platform "" names none.
bool ForADisplay(const TCommandLine& ACommandLine) {
    const QString request = ACommandLine.Platform ? QString::fromStdString(*ACommandLine.Platform)
                                                  : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!ACommandLine.Platform && request.isEmpty())
        return true;
    const QStringList entries = request.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const auto desktop = [](const QString& AEntry) {
        const QString name = AEntry.section(QLatin1Char(':'), 0, 0);
        return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
    };
    return !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), desktop);
}

QString Variable(const char* AName) {
    const QString value = qEnvironmentVariable(AName);
    return value.isEmpty() ? QStringLiteral("%1 not set").arg(QLatin1String(AName))
                           : QStringLiteral("%1=%2").arg(QLatin1String(AName), Quoted(value));
}

// The displays Qt could have opened: an X display (from -display or DISPLAY) or a Wayland one.
QString Displays(const TCommandLine& ACommandLine) {
    const QString x =
        ACommandLine.Display.empty()
            ? Variable("DISPLAY")
            : QStringLiteral("-display ") + Quoted(QString::fromStdString(ACommandLine.Display));
    return x + QStringLiteral(", ") + Variable("WAYLAND_DISPLAY");
}

// Qt's fatal message while the application object is built says why no platform could start,
// in Qt's words. Where the desktop's platforms could not open a display, the game says so in its
// own, naming the displays: Qt's would suggest reinstalling the game.
QString PlatformFailure(const TCommandLine& ACommandLine, const QString& AQtMessage) {
    const QString words =
        QString::fromStdString(Shortened(AQtMessage.simplified().toStdString(), LineLength));
    if (const QString platform = QGuiApplication::platformName(); !platform.isEmpty())
        return QStringLiteral("the platform \"%1\" failed: %2").arg(Quoted(platform), words);
    if (!ForADisplay(ACommandLine))
        return words;
    return QStringLiteral("cannot open a display (%1); the game needs a desktop session")
        .arg(Displays(ACommandLine));
}

// Every message of Qt's and of the game's, for the whole run: laid out as QT_MESSAGE_PATTERN
// asks, and what it quotes from outside, such as a style's name, escaped like the game's own
// lines. A fatal one while the application object is built becomes the start-up's last line.
void PrintMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
    if (AType == QtFatalMsg && Starting) {
        PrintError(PlatformFailure(*Starting, AText).toStdString());
        // Qt would abort once this returns; the half-built application must not be torn down.
        std::_Exit(ExitFailure);
    }
    const QString text = QString::fromStdString(EscapedMessage(AText.toStdString()));
    const QString line = qFormatLogMessage(AType, AContext, text);
    // A pattern that leaves the message out prints nothing, as Qt's own handler does.
    if (line.isNull())
        return;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Why the screens the platform found cannot show the game; empty when they can.
QString ScreensError() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QStringLiteral("the platform \"%1\" has no screen to show the game on")
            .arg(Quoted(QGuiApplication::platformName()));
    for (const QScreen* screen : screens) {
        if (!UsableScale(screen->devicePixelRatio()))
            return QStringLiteral("a screen has a scale factor of %1: %2")
                .arg(screen->devicePixelRatio())
                .arg(UsableScales());
    }
    return {};
}

// The scale factors Qt will take from the environment; both variables are read before any
// screen exists, so no screen can say whether Qt will cope.
QString EnvironmentError() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        const QString error = ScaleFactorError(QLatin1String(name), qEnvironmentVariable(name));
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// The factor for a screen that cancels QT_SCALE_FACTOR as Qt multiplies them: with a factor of
// 0.36, its inverse alone gives 0.99999999999999989.
double Cancelling(double AScale) {
    double factor = 1 / AScale;
    while (AScale * factor < 1)
        factor = std::nextafter(factor, std::numeric_limits<double>::infinity());
    return factor;
}

// Qt's painter never draws at fewer than one device pixel per logical pixel, so on a screen
// below a ratio of 1 every widget overflows its place in a smaller window and is cut off. Such
// screens run at 1: each gets a factor of its own that cancels QT_SCALE_FACTOR, which replaces
// the factor Qt took from the screen's font resolution. Empty when every screen is at 1 or more,
// and when the factors were asked for already: a screen that Qt left below 1 then stays so.
QString ScreenFactorsOfAtLeastOne() {
    QStringList raised;
    const QString global = qEnvironmentVariable("QT_SCALE_FACTOR").trimmed();
    const double scale = global.isEmpty() ? 1 : global.toDouble();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() < 1 && !screen->name().isEmpty())
            raised
                << QStringLiteral("%1=%2").arg(screen->name()).arg(Cancelling(scale), 0, 'g', 17);
    }
    const QString own = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    const QString asked = raised.join(QLatin1Char(';'));
    if (raised.isEmpty() || own.endsWith(asked))
        return {};
    // Qt takes the last entry for a screen, so ours, named, come after the player's.
    return own.isEmpty() ? asked : own + QLatin1Char(';') + asked;
}

} // namespace

QString ScaleFactorError(const QString& AVariable, const QString& AValue) {
    // QT_SCREEN_SCALE_FACTORS holds a factor per screen: "1.5;2" or "HDMI-1=1.5;DP-1=2".
    const bool perScreen = AVariable == QLatin1String("QT_SCREEN_SCALE_FACTORS");
    const QStringList entries =
        perScreen ? AValue.split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList{AValue};
    for (const QString& entry : entries) {
        const QString factor = perScreen ? entry.section(QLatin1Char('='), -1) : entry;
        // Qt takes an empty value for none.
        if (factor.trimmed().isEmpty())
            continue;
        bool number = false;
        const double value = factor.toDouble(&number);
        if (!number || !UsableScale(value))
            return QStringLiteral("%1=%2: %3").arg(AVariable, Quoted(AValue), UsableScales());
    }
    return {};
}

std::optional<int> RunStakor(int& AArgc, char** AArgv, const TBeforeShow& ABeforeShow) {
    const TCommandLine commandLine = ParseCommandLine(AArgc, AArgv);
    if (commandLine.Command != TCommand::cmRun)
        return Answer(commandLine);
    OpenClosedStandardStreams();
    if (const QString error = EnvironmentError(); !error.isEmpty())
        return Fail(error);
    // A closing "--" is ours, not Qt's.
    AArgc = commandLine.QtArguments;
    AArgv[AArgc] = nullptr;

    Randomize();
    qInstallMessageHandler(PrintMessage);
    Starting = commandLine;
    QApplication application(AArgc, AArgv);
    Starting.reset();
    if (const TCommandLine rest = LeftOver(AArgc, AArgv); rest.Command == TCommand::cmError)
        return Answer(rest);
    if (const QString factors = ScreenFactorsOfAtLeastOne(); !factors.isEmpty()) {
        qputenv("QT_SCREEN_SCALE_FACTORS", factors.toUtf8());
        return std::nullopt;
    }
    if (const QString error = ScreensError(); !error.isEmpty())
        return Fail(error);
    RegisterFormFonts();
    UseLightPalette();
    // The icon lives in a static library that nothing else refers to.
    Q_INIT_RESOURCE(stakor);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stakor.png")));
    // Wayland takes the icon from the installed menu entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mystakor.stakor"));

    TDestroyedWindows destroyedWindows;
    QCoreApplication::instance()->installNativeEventFilter(&destroyedWindows);
    TfrmStakor frmStakor;
    TfrmAbout frmAbout;
    frmStakor.SetAboutForm(&frmAbout);
    if (ABeforeShow)
        ABeforeShow(frmStakor);
    frmStakor.show();
    return QApplication::exec();
}

int StakorMain(int AArgc, char** AArgv, const TBeforeShow& ABeforeShow) {
    // Qt takes its own options out of the arguments; the second start needs them all.
    const std::vector<char*> arguments(AArgv, AArgv + AArgc + 1);
    if (const std::optional<int> status = RunStakor(AArgc, AArgv, ABeforeShow))
        return *status;
    execv("/proc/self/exe", arguments.data());
    return Fail(QStringLiteral("cannot start again: ") +
                QString::fromLocal8Bit(std::strerror(errno)));
}
