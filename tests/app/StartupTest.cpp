#include "Patience.h"
#include "uStartup.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// No X server listens on a display number this high.
constexpr const char* NoSuchDisplay = ":99999";

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// In the sanitizer build, reading the stacks of a suppressed leak in a Qt plugin makes the
// symbolizer complain on the game's standard error; a real leak still fails the exit code.
QString WithoutSymbolizer(const QString& AErr) {
    QStringList lines = AErr.split(QLatin1Char('\n'));
    lines.removeIf(
        [](const QString& ALine) { return ALine.startsWith(QLatin1String("LLVMSymbolizer: ")); });
    return lines.join(QLatin1Char('\n'));
}

// The offscreen platform says so whenever a window of fixed size shows, in every Qt version.
QString WithoutOffscreenChatter(const QString& AErr) {
    QStringList lines = AErr.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& ALine) {
        return ALine.endsWith(QLatin1String("This plugin does not support propagateSizeHints()"));
    });
    return lines.join(QLatin1Char('\n'));
}

using TVariables = std::vector<std::pair<std::string, std::string>>;

// Runs the game from a plain terminal: no platform chosen, no Wayland and the X display given.
// The session's runtime folder is empty, as when its Wayland server has gone. The locale is a
// UTF-8 one, as a desktop's is: from Qt 6.8 on, Qt warns of any other at every start.
TRun RunGame(const QStringList& AArguments, const char* ADisplay, const TVariables& AVariables,
             const char* AProgram = STAKOR_PROGRAM) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY",
                             "QT_MESSAGE_PATTERN", "QT_LOGGING_RULES", "QT_STYLE_OVERRIDE"})
        environment.remove(QLatin1String(name));
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (ADisplay != nullptr)
        environment.insert(QStringLiteral("DISPLAY"), QLatin1String(ADisplay));
    for (const auto& [name, value] : AVariables)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));

    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QLatin1String(AProgram), AArguments);
    if (!game.waitForFinished(LongLimitMs())) {
        game.kill();
        game.waitForFinished(LongLimitMs());
        ADD_FAILURE() << "the game did not end: it found a display";
        return {};
    }
    if (game.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the game crashed";
        return {};
    }
    return {game.exitCode(), QString::fromLocal8Bit(game.readAllStandardOutput()),
            WithoutOffscreenChatter(
                WithoutSymbolizer(QString::fromLocal8Bit(game.readAllStandardError())))};
}

struct TRunCase {
    const char* Name;
    QStringList Arguments;
    const char* Display;
    TVariables Variables;
    int ExitCode;
    QString OutStart;
    QString ErrStart;
    // Lines on standard error; 0 for any number.
    qsizetype ErrLines;
};

void ExpectRun(const TRunCase& ACase) {
    SCOPED_TRACE(ACase.Name);
    const TRun run = RunGame(ACase.Arguments, ACase.Display, ACase.Variables);
    EXPECT_EQ(run.ExitCode, ACase.ExitCode);
    EXPECT_TRUE(run.Out.startsWith(ACase.OutStart)) << run.Out.toStdString();
    EXPECT_EQ(run.Out.isEmpty(), ACase.OutStart.isEmpty()) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.startsWith(ACase.ErrStart)) << run.Err.toStdString();
    EXPECT_EQ(run.Err.isEmpty(), ACase.ErrStart.isEmpty()) << run.Err.toStdString();
    if (ACase.ErrLines > 0) {
        EXPECT_EQ(run.Err.count(QLatin1Char('\n')), ACase.ErrLines) << run.Err.toStdString();
    }
}

const QString Usage = QStringLiteral("Usage: stakor [OPTION]...\n");

QString Refused(const char* AArgument) {
    return QStringLiteral("stakor: unknown argument '%1'\n").arg(QLatin1String(AArgument)) + Usage;
}

// Where the game would open a window had it not refused, it runs on and the run fails.
constexpr std::pair<const char*, const char*> Offscreen{"QT_QPA_PLATFORM", "offscreen"};

TEST(StartupTest, AnswersTheCommandLine) {
    const TRunCase cases[] = {
        {"help", {QStringLiteral("--help")}, nullptr, {}, 0, Usage, QString(), 0},
        {"version",
         {QStringLiteral("--version")},
         nullptr,
         {},
         0,
         QStringLiteral("My Stakor " STAKOR_VERSION "\n"),
         QString(),
         0},
        {"a word after a double dash, without a display",
         {QStringLiteral("--"), QStringLiteral("word")},
         nullptr,
         {},
         2,
         QString(),
         Refused("word"),
         0},
        {"help after a double dash is a word",
         {QStringLiteral("--"), QStringLiteral("--help")},
         nullptr,
         {},
         2,
         QString(),
         Refused("--help"),
         0},
        {"unknown argument",
         {QStringLiteral("--bogus")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         Refused("--bogus"),
         0},
        {"what Qt leaves after its own options",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
          QStringLiteral("-qwindowgeometry"), QStringLiteral("600x500+0+0"),
          QStringLiteral("word")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         Refused("word"),
         0},
        {"an argument's escape sequence",
         {QStringLiteral("\x1b]0;title\x07")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         Refused("\\x1b]0;title\\x07"),
         0},
        {"an unknown argument without a display: the display comes first",
         {QStringLiteral("--bogus")},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n"),
         1},
        // Qt would leave the double dash, and the game refuse it, before finding no screen.
        {"a closing double dash is not Qt's",
         {QStringLiteral("-platform"), QStringLiteral("linuxfb:fb=/nonexistent"),
          QStringLiteral("--")},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("stakor: the platform \"linuxfb\" has no screen to show the game on\n"),
         1},
    };
    for (const TRunCase& c : cases)
        ExpectRun(c);
}

TEST(StartupTest, FailsInOneLineWithoutADisplay) {
    const QString nonsense = QStringLiteral("stakor: there is no platform \"nonsense\"; Qt has ");
    const TRunCase cases[] = {
        {"no display",
         {},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n"),
         1},
        {"Wayland session without its server",
         {},
         nullptr,
         {{"XDG_SESSION_TYPE", "wayland"}},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n"),
         1},
        {"no X server",
         {},
         NoSuchDisplay,
         {},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (DISPLAY=:99999, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n"),
         1},
        {"no X server on -display",
         {QStringLiteral("-display"), QLatin1String(NoSuchDisplay)},
         nullptr,
         {{"WAYLAND_DISPLAY", "wayland-9"}},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (-display :99999, "
                        "WAYLAND_DISPLAY=wayland-9); the game needs a desktop session\n"),
         1},
        {"an escape sequence in DISPLAY",
         {},
         ":99999\x1b[2J",
         {},
         1,
         QString(),
         QStringLiteral("stakor: cannot open a display (DISPLAY=:99999\\x1b[2J, "),
         1},
        {"unknown platform",
         {QStringLiteral("-platform"), QStringLiteral("nonsense")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         nonsense,
         1},
        {"unknown platform among Qt's options",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
          QStringLiteral("-qwindowgeometry"), QStringLiteral("600x500+0+0"),
          QStringLiteral("--platform"), QStringLiteral("nonsense"), QStringLiteral("-nograb")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         nonsense,
         1},
        {"unknown platform from the environment",
         {},
         NoSuchDisplay,
         {{"QT_QPA_PLATFORM", "nonsense:option"}},
         1,
         QString(),
         nonsense,
         1},
        {"an escape sequence in the platform",
         {QStringLiteral("-platform"), QStringLiteral("\x1b[2Jx")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         QStringLiteral("stakor: there is no platform \"\\x1b[2Jx\"; Qt has "),
         1},
    };
    for (const TRunCase& c : cases)
        ExpectRun(c);
}

// Platforms that load but find nothing to show on: a missing framebuffer, a missing DRM device.
TEST(StartupTest, FailsInOneLineWhenThePlatformCannotStart) {
    const QTemporaryDir folder;
    const QString kmsConfig = folder.filePath(QStringLiteral("kms.json"));
    QFile file(kmsConfig);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"device": "/nonexistent"})");
    file.close();
    const QByteArray kmsConfigPath = kmsConfig.toLocal8Bit();

    const TRunCase cases[] = {
        {"linuxfb without a framebuffer",
         {QStringLiteral("-platform"), QStringLiteral("linuxfb:fb=/nonexistent")},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("stakor: the platform \"linuxfb\" has no screen to show the game on\n"),
         1},
        {"eglfs without a DRM device",
         {QStringLiteral("-platform"), QStringLiteral("eglfs")},
         nullptr,
         {{"QT_QPA_EGLFS_INTEGRATION", "eglfs_kms"},
          {"QT_QPA_EGLFS_KMS_CONFIG", kmsConfigPath.constData()}},
         1,
         QString(),
         QStringLiteral("stakor: the platform \"eglfs\" failed: "),
         1},
    };
    for (const TRunCase& c : cases)
        ExpectRun(c);
}

TEST(StartupTest, RefusesScaleFactorsInOneLine) {
    const QString needs = QStringLiteral(": the game needs scale factors from 0.1 to 10\n");
    struct TFactors {
        const char* Name;
        const char* Variable;
        const char* Value;
        const char* Shown;
    };
    const TFactors factors[] = {
        {"zero", "QT_SCALE_FACTOR", "0", "QT_SCALE_FACTOR=0"},
        {"negative", "QT_SCALE_FACTOR", "-1", "QT_SCALE_FACTOR=-1"},
        {"not a number", "QT_SCALE_FACTOR", "nan", "QT_SCALE_FACTOR=nan"},
        {"infinite", "QT_SCALE_FACTOR", "inf", "QT_SCALE_FACTOR=inf"},
        {"a screen's, infinite", "QT_SCREEN_SCALE_FACTORS", "inf", "QT_SCREEN_SCALE_FACTORS=inf"},
    };
    for (const TFactors& f : factors) {
        ExpectRun({f.Name,
                   {},
                   nullptr,
                   {Offscreen, {f.Variable, f.Value}},
                   1,
                   QString(),
                   QStringLiteral("stakor: ") + QLatin1String(f.Shown) + needs,
                   1});
    }
    ExpectRun({"each in range, together too large",
               {},
               nullptr,
               {Offscreen, {"QT_SCALE_FACTOR", "5"}, {"QT_SCREEN_SCALE_FACTORS", "5"}},
               1,
               QString(),
               QStringLiteral("stakor: a screen has a scale factor of 25") + needs,
               1});
}

// Read as Qt reads them: QString::toDouble, C locale, spaces around allowed.
TEST(StartupTest, KnowsTheScaleFactorsTheGameCanUse) {
    struct TCase {
        const char* Variable;
        const char* Value;
        bool Usable;
    };
    const TCase cases[] = {
        {"QT_SCALE_FACTOR", "", true},
        {"QT_SCALE_FACTOR", "1", true},
        {"QT_SCALE_FACTOR", " 2.5 ", true},
        {"QT_SCALE_FACTOR", "0.1", true},
        {"QT_SCALE_FACTOR", "1e1", true},
        {"QT_SCALE_FACTOR", "0.099", false},
        {"QT_SCALE_FACTOR", "10.01", false},
        {"QT_SCALE_FACTOR", "0", false},
        {"QT_SCALE_FACTOR", "-2", false},
        {"QT_SCALE_FACTOR", "nan", false},
        {"QT_SCALE_FACTOR", "-inf", false},
        {"QT_SCALE_FACTOR", "1e400", false},
        {"QT_SCALE_FACTOR", "1,5", false},
        {"QT_SCALE_FACTOR", "two", false},
        {"QT_SCREEN_SCALE_FACTORS", "", true},
        {"QT_SCREEN_SCALE_FACTORS", "2;1.5;", true},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1", true},
        {"QT_SCREEN_SCALE_FACTORS", "1;nan", false},
        {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=0", false},
        {"QT_SCREEN_SCALE_FACTORS", "DP-1=1e9", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Variable) + "=" + c.Value);
        EXPECT_EQ(ScaleFactorError(QLatin1String(c.Variable), QLatin1String(c.Value)).isEmpty(),
                  c.Usable);
    }
}

Q_LOGGING_CATEGORY(lcStartupTest, "stakor.startuptest")

struct TMessage {
    QtMsgType Type;
    QString Category;
    QString Text;
    bool operator==(const TMessage&) const = default;
};

void PrintTo(const TMessage& AMessage, std::ostream* AStream) {
    *AStream << AMessage.Type << " " << AMessage.Category.toStdString() << ": "
             << AMessage.Text.toStdString();
}

std::vector<TMessage> Received;

void Record(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
    Received.push_back({AType, QLatin1String(AContext.category), AText});
}

// Warnings while the window system opens, such as a missing runtime folder, still reach the user
// once the window is up; a start-up that ends with a line of its own drops them.
TEST(StartupTest, PassesHeldMessagesOnOnceOpen) {
    const TMessage first{QtWarningMsg, QStringLiteral("default"), QStringLiteral("first")};
    const TMessage second{QtInfoMsg, QStringLiteral("stakor.startuptest"),
                          QStringLiteral("second")};
    const TMessage after{QtWarningMsg, QStringLiteral("default"), QStringLiteral("after")};
    struct TCase {
        const char* Name;
        void (TPlatformMessages::*End)();
        std::vector<TMessage> Expected;
    };
    const TCase cases[] = {
        {"released", &TPlatformMessages::Release, {first, second, after}},
        {"discarded", &TPlatformMessages::Discard, {after}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Received.clear();
        const QtMessageHandler original = qInstallMessageHandler(Record);
        {
            TPlatformMessages held{TCommandLine{}};
            qWarning("first");
            qCInfo(lcStartupTest, "second");
            EXPECT_TRUE(Received.empty());
            (held.*c.End)();
            qWarning("after");
        }
        qInstallMessageHandler(original);
        EXPECT_EQ(Received, c.Expected);
    }
}

// A run of the start-up that ends once the main window has painted, with all it wrote on
// standard error; where the game does not start, the run ends as the game's own does.
struct TWholeCase {
    const char* Name;
    QStringList Arguments;
    const char* Display;
    TVariables Variables;
    int ExitCode;
    bool Shown;
    // The whole of standard error; {*} stands for the rest of a line that varies with the
    // machine, such as the styles or the platforms Qt has.
    QString Err;
};

bool IsWhole(const QString& AErr, const QString& AExpected) {
    QStringList parts = AExpected.split(QStringLiteral("{*}"));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(parts.join(QStringLiteral("[^\n]*"))));
    return pattern.match(AErr).hasMatch();
}

void ExpectWhole(const TWholeCase& ACase) {
    SCOPED_TRACE(ACase.Name);
    const TRun run = RunGame(ACase.Arguments, ACase.Display, ACase.Variables, STAKOR_UNTIL_SHOWN);
    EXPECT_EQ(run.ExitCode, ACase.ExitCode);
    EXPECT_EQ(run.Out, ACase.Shown ? QStringLiteral("shown\n") : QString());
    EXPECT_TRUE(IsWhole(run.Err, ACase.Err)) << "standard error:\n"
                                             << run.Err.left(2000).toStdString() << "\nexpected:\n"
                                             << ACase.Err.left(2000).toStdString();
}

const std::pair<std::string, std::string> OffscreenPlatform{"QT_QPA_PLATFORM", "offscreen"};
const QString Ellipsis = QStringLiteral("\u2026");

QString Xs(qsizetype ACount) {
    return QString(ACount, QLatin1Char('x'));
}

// 100 kB of x between angle brackets, so that a cut shows at both ends.
const std::string Huge = "<" + std::string(100 * 1024, 'x') + ">";

QString InvalidStyle(const QString& AShown) {
    return QStringLiteral("QApplication: invalid style override '%1' passed, ignoring it.\n"
                          "\tAvailable styles: {*}\n")
        .arg(AShown);
}

QString NeedsValue(const char* AOption) {
    return QStringLiteral("stakor: option '%1' needs a value\n").arg(QLatin1String(AOption)) +
           QString::fromLatin1(::Usage());
}

TEST(StartupTest, ShowsHostileArgumentsAndVariablesEscapedAndCut) {
    const QString huge = QString::fromStdString(Huge);
    const QString value = QStringLiteral("<") + Xs(29) + Ellipsis + Xs(28) + QStringLiteral(">");
    const TWholeCase cases[] = {
        {"an escape sequence through -style, warned of before the window shows",
         {QStringLiteral("-style"), QStringLiteral("\x1b]0;X\x07")},
         nullptr,
         {OffscreenPlatform},
         0,
         true,
         InvalidStyle(QStringLiteral("\\x1b]0;X\\x07"))},
        {"control characters through QT_STYLE_OVERRIDE",
         {},
         nullptr,
         {OffscreenPlatform, {"QT_STYLE_OVERRIDE", "\x1b[2J\rx\x7f"}},
         0,
         true,
         InvalidStyle(QStringLiteral("\\x1b[2J\\x0dx\\x7f"))},
        {"a 100 kB style: Qt's line cut in the middle",
         {QStringLiteral("-style"), huge},
         nullptr,
         {OffscreenPlatform},
         0,
         true,
         QStringLiteral("QApplication: invalid style override '<") + Xs(161) + Ellipsis + Xs(176) +
             QStringLiteral(">' passed, ignoring it.\n\tAvailable styles: {*}\n")},
        {"a 100 kB argument",
         {huge},
         nullptr,
         {OffscreenPlatform},
         2,
         false,
         QStringLiteral("stakor: unknown argument '%1'\n").arg(value) +
             QString::fromLatin1(::Usage())},
        {"a 100 kB scale factor",
         {},
         nullptr,
         {OffscreenPlatform, {"QT_SCALE_FACTOR", "1" + std::string(100 * 1024, '0')}},
         1,
         false,
         QStringLiteral("stakor: QT_SCALE_FACTOR=1") + QString(29, QLatin1Char('0')) + Ellipsis +
             QString(29, QLatin1Char('0')) +
             QStringLiteral(": the game needs scale factors from 0.1 to 10\n")},
        {"a 100 kB DISPLAY",
         {},
         Huge.c_str(),
         {},
         1,
         false,
         QStringLiteral("stakor: cannot open a display (DISPLAY=%1, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n")
             .arg(value)},
        {"an empty platform",
         {QStringLiteral("-platform"), QString()},
         NoSuchDisplay,
         {},
         1,
         false,
         QStringLiteral("stakor: there is no platform \"\"; Qt has {*}\n")},
        {"-platform without its value",
         {QStringLiteral("-platform")},
         nullptr,
         {OffscreenPlatform},
         2,
         false,
         NeedsValue("-platform")},
        {"-display without its value",
         {QStringLiteral("-display")},
         nullptr,
         {OffscreenPlatform},
         2,
         false,
         NeedsValue("-display")},
        {"-style without its value",
         {QStringLiteral("-reverse"), QStringLiteral("-style")},
         nullptr,
         {OffscreenPlatform},
         2,
         false,
         NeedsValue("-style")},
        {"--qwindowtitle without its value",
         {QStringLiteral("--qwindowtitle")},
         nullptr,
         {OffscreenPlatform},
         2,
         false,
         NeedsValue("--qwindowtitle")},
    };
    for (const TWholeCase& c : cases)
        ExpectWhole(c);
}

// The warning quotes what it was given, as Qt's warnings do.
TEST(StartupTest, EscapesQtsWarningsAfterTheWindowShows) {
    const std::pair<std::string, std::string> warning{"STAKOR_TEST_WARNING",
                                                      "\x1b]0;X\x07 after the show"};
    const QString escaped = QStringLiteral("\\x1b]0;X\\x07 after the show");
    const TWholeCase cases[] = {
        {"escaped",
         {},
         nullptr,
         {OffscreenPlatform, warning},
         0,
         true,
         QStringLiteral("stakor.test: ") + escaped + QStringLiteral("\n")},
        {"laid out by QT_MESSAGE_PATTERN, before the show and after",
         {QStringLiteral("-style"), QStringLiteral("\x1b]0;X\x07")},
         nullptr,
         {OffscreenPlatform, warning, {"QT_MESSAGE_PATTERN", "[%{type}] %{category} | %{message}"}},
         0,
         true,
         QStringLiteral("[warning] default | ") + InvalidStyle(QStringLiteral("\\x1b]0;X\\x07")) +
             QStringLiteral("[warning] stakor.test | ") + escaped + QStringLiteral("\n")},
        {"left out by QT_MESSAGE_PATTERN",
         {},
         nullptr,
         {OffscreenPlatform, warning, {"QT_MESSAGE_PATTERN", "%{if-debug}%{message}%{endif}"}},
         0,
         true,
         QString()},
        {"silenced by QT_LOGGING_RULES",
         {},
         nullptr,
         {OffscreenPlatform, warning, {"QT_LOGGING_RULES", "stakor.test.warning=false"}},
         0,
         true,
         QString()},
        {"100 kB, cut in the middle",
         {},
         nullptr,
         {OffscreenPlatform, {"STAKOR_TEST_WARNING", Huge}},
         0,
         true,
         QStringLiteral("stakor.test: <") + Xs(199) + Ellipsis + Xs(198) + QStringLiteral(">\n")},
    };
    for (const TWholeCase& c : cases)
        ExpectWhole(c);
}

// The help and the manual page state the scale factors that the start-up takes.
TEST(StartupTest, TheHelpAndTheManualNameTheUsableScaleFactors) {
    const QString refusal =
        ScaleFactorError(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("0"));
    const QString range = refusal.section(QStringLiteral("scale factors "), 1);
    ASSERT_TRUE(range.startsWith(QLatin1String("from "))) << refusal.toStdString();
    const QString stated = QStringLiteral("scale factors ") + range;
    EXPECT_TRUE(QString::fromLatin1(::Usage()).simplified().contains(stated)) << ::Usage();

    QFile manual(QStringLiteral(STAKOR_MANUAL));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(manual.readAll()).simplified().contains(stated))
        << stated.toStdString();
}

} // namespace
