#include "uStartup.h"

#include "uAbout.h"
#include "uDestroyedWindows.h"
#include "uForms.h"
#include "uGame.h"
#include "uPalette.h"
#include "uRuntime.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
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

// Qt's messages, laid out as QT_MESSAGE_PATTERN asks; what they quote from outside, such as a
// style's name, reaches the terminal escaped like the game's own lines.
void PrintQtMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
    const QString text = QString::fromStdString(EscapedMessage(AText.toStdString()));
    const QString line = qFormatLogMessage(AType, AContext, text);
    // A pattern that leaves the message out prints nothing, as Qt's own handler does.
    if (line.isNull())
        return;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

int Fail(const QString& ALine) {
    PrintError(ALine.toStdString());
    return ExitFailure;
}

// Help, version or a mistake, each answered without opening anything.
int Answer(const TCommandLine& ACommandLine) {
    if (ACommandLine.Command == TCommand::cmHelp) {
        std::fputs(Usage(), stdout);
        return EXIT_SUCCESS;
    }
    if (ACommandLine.Command == TCommand::cmVersion) {
        std::puts("My Stakor " STAKOR_VERSION);
        return EXIT_SUCCESS;
    }
    PrintError(ACommandLine.Error);
    std::fputs(Usage(), stderr);
    return ExitUsage;
}

// Qt's fatal message ends with the list: "Available platform plugins are: xcb, offscreen."
QStringList AvailablePlatforms(const QString& AQtMessage) {
    const QString heading = QStringLiteral("Available platform plugins are: ");
    const qsizetype start = AQtMessage.indexOf(heading);
    if (start < 0)
        return {};
    QString list = AQtMessage.mid(start + heading.size()).trimmed();
    if (list.endsWith(QLatin1Char('.')))
        list.chop(1);
    return list.split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// The platforms as asked for, such as "xcb;wayland:option", empty for Qt's choice.
QString Request(const TCommandLine& ACommandLine) {
    return ACommandLine.Platform ? QString::fromStdString(*ACommandLine.Platform)
                                 : qEnvironmentVariable("QT_QPA_PLATFORM");
}

// Whether the platform was named, rather than left to Qt; -platform "" names none.
bool Named(const TCommandLine& ACommandLine) {
    return ACommandLine.Platform || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The names of the platforms asked for: "xcb;wayland:option" gives xcb and wayland.
QStringList RequestedPlatforms(const QString& ARequest) {
    QStringList names;
    for (const QString& entry : ARequest.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0);
    return names;
}

bool DesktopPlatform(const QString& AName) {
    return AName == QLatin1String("xcb") || AName.startsWith(QLatin1String("wayland"));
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

QString FirstLine(const QString& AText) {
    const QString line = AText.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return QString::fromStdString(Shortened(line.toStdString(), LineLength));
}

// Qt's fatal message while no platform is up names the plugins it has when none could start;
// otherwise it is the plugin's own.
QString PlatformFailure(const TCommandLine& ACommandLine, const QString& AQtMessage) {
    const QString platform = QGuiApplication::platformName();
    if (!platform.isEmpty())
        return QStringLiteral("the platform \"%1\" failed: %2")
            .arg(Quoted(platform), FirstLine(AQtMessage));
    const QString request = Request(ACommandLine);
    const QStringList requested = RequestedPlatforms(request);
    const QStringList available = AvailablePlatforms(AQtMessage);
    if (available.isEmpty())
        return QStringLiteral("the platform \"%1\" could not start: %2")
            .arg(Quoted(request), FirstLine(AQtMessage));
    const auto missing = [&available](const QString& AName) {
        return QStringLiteral("there is no platform \"%1\"; Qt has %2")
            .arg(Quoted(AName), available.join(QStringLiteral(", ")));
    };
    if (requested.isEmpty() && Named(ACommandLine))
        return missing(request);
    for (const QString& name : requested) {
        if (!available.contains(name))
            return missing(name);
    }
    if (!std::all_of(requested.begin(), requested.end(), DesktopPlatform))
        return QStringLiteral("the platform \"%1\" could not start").arg(Quoted(request));
    return QStringLiteral("cannot open a display (%1); the game needs a desktop session")
        .arg(Displays(ACommandLine));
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

// Qt's painter never draws at fewer than one device pixel per logical pixel, so on a screen
// below a ratio of 1 every widget overflows its place in a smaller window and is cut off. Such
// screens run at 1: each gets a factor of its own that cancels QT_SCALE_FACTOR, which replaces
// the factor Qt took from the screen's font resolution. Empty when every screen is at 1 or more.
QString ScreenFactorsOfAtLeastOne() {
    QStringList raised;
    const QString global = qEnvironmentVariable("QT_SCALE_FACTOR").trimmed();
    const double scale = global.isEmpty() ? 1 : global.toDouble();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() < 1 && !screen->name().isEmpty())
            raised << QStringLiteral("%1=%2").arg(screen->name()).arg(1 / scale, 0, 'g', 17);
    }
    if (raised.isEmpty())
        return {};
    // Qt reads the entries in order, so ours, named, come after the player's.
    if (const QString own = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"); !own.isEmpty())
        raised.prepend(own);
    return raised.join(QLatin1Char(';'));
}

// Starts the application; once more with screens below a ratio of 1 raised to 1, which Qt
// reads only as it starts. Qt takes its own options out of the arguments, so a second start gets
// them back first.
void StartApplication(std::optional<QApplication>& AApplication, int& AArgc, char** AArgv) {
    const std::vector<char*> arguments(AArgv, AArgv + AArgc + 1);
    const int argumentCount = AArgc;
    AApplication.emplace(AArgc, AArgv);
    const QString factors = ScreenFactorsOfAtLeastOne();
    if (factors.isEmpty())
        return;
    AApplication.reset();
    qputenv("QT_SCREEN_SCALE_FACTORS", factors.toUtf8());
    std::copy(arguments.begin(), arguments.end(), AArgv);
    AArgc = argumentCount;
    AApplication.emplace(AArgc, AArgv);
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

TPlatformMessages* TPlatformMessages::FCurrent = nullptr;

TPlatformMessages::TPlatformMessages(TCommandLine ACommandLine)
    : FCommandLine(std::move(ACommandLine)) {
    FCurrent = this;
    FPrevious = qInstallMessageHandler(Handle);
}

TPlatformMessages::~TPlatformMessages() {
    Release();
}

void TPlatformMessages::Release() {
    if (FCurrent != this)
        return;
    qInstallMessageHandler(FPrevious);
    FCurrent = nullptr;
    for (const THeld& held : FHeld) {
        const QMessageLogContext context(held.File.constData(), held.Line,
                                         held.Function.constData(), held.Category.constData());
        FPrevious(held.Type, context, held.Text);
    }
    FHeld.clear();
}

void TPlatformMessages::Discard() {
    FHeld.clear();
    Release();
}

void TPlatformMessages::Handle(QtMsgType AType, const QMessageLogContext& AContext,
                               const QString& AText) {
    if (AType == QtFatalMsg)
        FCurrent->Fail(AText);
    FCurrent->FHeld.push_back(
        {AType, AContext.file, AContext.line, AContext.function, AContext.category, AText});
}

// Qt would abort once this returns; the half-built application object must not be torn down.
void TPlatformMessages::Fail(const QString& AQtMessage) const {
    PrintError(PlatformFailure(FCommandLine, AQtMessage).toStdString());
    std::_Exit(ExitFailure);
}

int RunStakor(int& AArgc, char** AArgv, const TBeforeShow& ABeforeShow) {
    const TCommandLine commandLine = ParseCommandLine(AArgc, AArgv);
    if (commandLine.Command != TCommand::cmRun)
        return Answer(commandLine);
    if (const QString error = EnvironmentError(); !error.isEmpty())
        return Fail(error);
    // A closing "--" is ours, not Qt's.
    AArgc = commandLine.QtArguments;
    AArgv[AArgc] = nullptr;

    Randomize();
    qInstallMessageHandler(PrintQtMessage);
    TPlatformMessages messages(commandLine);
    std::optional<QApplication> application;
    StartApplication(application, AArgc, AArgv);
    if (const TCommandLine rest = LeftOver(AArgc, AArgv); rest.Command == TCommand::cmError) {
        messages.Discard();
        return Answer(rest);
    }
    if (const QString error = ScreensError(); !error.isEmpty()) {
        messages.Discard();
        return Fail(error);
    }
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
    messages.Release();
    return QApplication::exec();
}
