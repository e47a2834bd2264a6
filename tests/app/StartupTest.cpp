#include "Patience.h"
#include "uCommandLine.h"
#include "uStartup.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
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

// Where standard output goes: to the test, to a device that is always full, or nowhere.
enum class TOutput { opRead, opFull, opClosed };

// Runs a program from a plain terminal: no platform chosen, no Wayland and the X display given.
// The session's runtime folder is empty, as when its Wayland server has gone. The locale is a
// UTF-8 one, as a desktop's is: from Qt 6.8 on, Qt warns of any other at every start.
TRun RunProgram(const char* AProgram, const QStringList& AArguments, const char* ADisplay,
                const TVariables& AVariables, TOutput AOutput = TOutput::opRead) {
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

    QProcess program;
    program.setProcessEnvironment(environment);
    if (AOutput == TOutput::opFull)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (AOutput == TOutput::opClosed)
        program.setChildProcessModifier([] { close(STDOUT_FILENO); });
    program.start(QLatin1String(AProgram), AArguments);
    if (!program.waitForFinished(LongLimitMs())) {
        program.kill();
        program.waitForFinished(LongLimitMs());
        ADD_FAILURE() << "the program did not end: it found a display, or started again and again";
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program crashed";
        return {};
    }
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            WithoutOffscreenChatter(
                WithoutSymbolizer(QString::fromLocal8Bit(program.readAllStandardError())))};
}

// A run of the game, or of its start-up ended once the main window has painted, and what it
// wrote.
struct TRunCase {
    const char* Name;
    QStringList Arguments;
    const char* Display;
    TVariables Variables;
    int ExitCode;
    QString Out;
    // The whole of standard error. {qt} stands for what Qt alone prints on standard error as its
    // application object is built with the same arguments and variables, and {fatal} for the
    // fatal message it may end with, in one line; {*} for the rest of a line that varies with
    // the machine, such as the styles Qt has.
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

// The expected standard error with what Qt alone prints put in.
QString WithQtsOwn(const TRunCase& ACase) {
    QString expected = ACase.Err;
    if (!expected.contains(QLatin1String("{qt}")) && !expected.contains(QLatin1String("{fatal}")))
        return expected;
    const TRun plain = RunProgram(STAKOR_PLAIN_QT, ACase.Arguments, ACase.Display, ACase.Variables);
    if (expected.contains(QLatin1String("{fatal}"))) {
        EXPECT_EQ(plain.ExitCode, 1) << "Qt alone fails too";
        EXPECT_FALSE(plain.Out.isEmpty());
        expected.replace(QLatin1String("{fatal}"), plain.Out.simplified());
    }
    return expected.replace(QLatin1String("{qt}"), plain.Err);
}

void ExpectRun(const TRunCase& ACase, const char* AProgram = STAKOR_PROGRAM) {
    SCOPED_TRACE(ACase.Name);
    const TRun run = RunProgram(AProgram, ACase.Arguments, ACase.Display, ACase.Variables);
    const QString expected = WithQtsOwn(ACase);
    EXPECT_EQ(run.ExitCode, ACase.ExitCode);
    EXPECT_EQ(run.Out, ACase.Out);
    EXPECT_TRUE(IsWhole(run.Err, expected)) << "standard error:\n"
                                            << run.Err.left(2000).toStdString() << "\nexpected:\n"
                                            << expected.left(2000).toStdString();
}

const QString Usage = QString::fromLatin1(::Usage());

QString Refused(const QString& AArgument) {
    return QStringLiteral("stakor: unknown argument '%1'\n").arg(AArgument) + Usage;
}

QString NoDisplay(const char* ADisplays) {
    return QStringLiteral("stakor: cannot open a display (%1); the game needs a desktop session\n")
        .arg(QLatin1String(ADisplays));
}

// Where the game would open a window had it not refused, it runs on and the run fails.
const std::pair<std::string, std::string> Offscreen{"QT_QPA_PLATFORM", "offscreen"};

TEST(StartupTest, AnswersTheCommandLine) {
    const TRunCase cases[] = {
        {"help", {QStringLiteral("--help")}, nullptr, {}, 0, Usage, QString()},
        {"version",
         {QStringLiteral("--version")},
         nullptr,
         {},
         0,
         QStringLiteral("My Stakor " STAKOR_VERSION "\n"),
         QString()},
        {"a word after a double dash, without a display",
         {QStringLiteral("--"), QStringLiteral("word")},
         nullptr,
         {},
         2,
         QString(),
         Refused(QStringLiteral("word"))},
        {"help after a double dash is a word",
         {QStringLiteral("--"), QStringLiteral("--help")},
         nullptr,
         {},
         2,
         QString(),
         Refused(QStringLiteral("--help"))},
        {"unknown argument",
         {QStringLiteral("--bogus")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         QStringLiteral("{qt}") + Refused(QStringLiteral("--bogus"))},
        {"what Qt leaves after its own options",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
          QStringLiteral("-qwindowgeometry"), QStringLiteral("600x500+0+0"),
          QStringLiteral("word")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         QStringLiteral("{qt}") + Refused(QStringLiteral("word"))},
        {"an argument's escape sequence",
         {QStringLiteral("\x1b]0;title\x07")},
         nullptr,
         {Offscreen},
         2,
         QString(),
         QStringLiteral("{qt}") + Refused(QStringLiteral("\\x1b]0;title\\x07"))},
        {"an unknown argument without a display: the display comes first",
         {QStringLiteral("--bogus")},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY not set, WAYLAND_DISPLAY not set")},
        // Qt would leave the double dash, and the game refuse it, before finding no screen.
        {"a closing double dash is not Qt's",
         {QStringLiteral("-platform"), QStringLiteral("linuxfb:fb=/nonexistent"),
          QStringLiteral("--")},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral(
             "{qt}stakor: the platform \"linuxfb\" has no screen to show the game on\n")},
    };
    for (const TRunCase& c : cases)
        ExpectRun(c);
}

// An answer that cannot be written fails, as in any command-line tool.
TEST(StartupTest, FailsWhenItsAnswerCannotBeWritten) {
    const QString full = QStringLiteral("stakor: cannot write to standard output: %1\n")
                             .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    const QString closed = QStringLiteral("stakor: cannot write to standard output: %1\n")
                               .arg(QString::fromLocal8Bit(std::strerror(EBADF)));
    struct TCase {
        const char* Name;
        const char* Argument;
        TOutput Output;
        QString Err;
    };
    const TCase cases[] = {
        {"help to a full device", "--help", TOutput::opFull, full},
        {"help to a closed standard output", "--help", TOutput::opClosed, closed},
        {"version to a full device", "--version", TOutput::opFull, full},
        {"version to a closed standard output", "--version", TOutput::opClosed, closed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run =
            RunProgram(STAKOR_PROGRAM, {QLatin1String(c.Argument)}, nullptr, {}, c.Output);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, c.Err);
    }
}

// The last line says why; Qt's own warnings may come before it.
TEST(StartupTest, SaysWhyInItsLastLineWithoutADisplay) {
    const QString qtsWords = QStringLiteral("{qt}stakor: {fatal}\n");
    const TRunCase cases[] = {
        {"no display",
         {},
         nullptr,
         {},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY not set, WAYLAND_DISPLAY not set")},
        {"Wayland session without its server",
         {},
         nullptr,
         {{"XDG_SESSION_TYPE", "wayland"}},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY not set, WAYLAND_DISPLAY not set")},
        {"no X server",
         {},
         NoSuchDisplay,
         {},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY=:99999, WAYLAND_DISPLAY not set")},
        {"no X server for the platform named",
         {QStringLiteral("-platform"), QStringLiteral("xcb")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY=:99999, WAYLAND_DISPLAY not set")},
        {"no X server on -display",
         {QStringLiteral("-display"), QLatin1String(NoSuchDisplay)},
         nullptr,
         {{"WAYLAND_DISPLAY", "wayland-9"}},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("-display :99999, WAYLAND_DISPLAY=wayland-9")},
        {"an escape sequence in DISPLAY",
         {},
         ":99999\x1b[2J",
         {},
         1,
         QString(),
         QStringLiteral("{qt}") + NoDisplay("DISPLAY=:99999\\x1b[2J, WAYLAND_DISPLAY not set")},
        {"unknown platform",
         {QStringLiteral("-platform"), QStringLiteral("nonsense")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         qtsWords},
        {"unknown platform among Qt's options",
         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
          QStringLiteral("-qwindowgeometry"), QStringLiteral("600x500+0+0"),
          QStringLiteral("--platform"), QStringLiteral("nonsense"), QStringLiteral("-nograb")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         qtsWords},
        {"unknown platform from the environment",
         {},
         NoSuchDisplay,
         {{"QT_QPA_PLATFORM", "nonsense:option"}},
         1,
         QString(),
         qtsWords},
        {"an escape sequence in the platform",
         {QStringLiteral("-platform"), QStringLiteral("\x1b[2Jx")},
         NoSuchDisplay,
         {},
         1,
         QString(),
         qtsWords},
    };
    for (const TRunCase& c : cases)
        ExpectRun(c);
}

// Platforms that load but find nothing to show on: a missing framebuffer, a missing DRM device.
TEST(StartupTest, SaysWhyInItsLastLineWhenThePlatformCannotStart) {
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
         QStringLiteral(
             "{qt}stakor: the platform \"linuxfb\" has no screen to show the game on\n")},
        {"eglfs without a DRM device",
         {QStringLiteral("-platform"), QStringLiteral("eglfs")},
         nullptr,
         {{"QT_QPA_EGLFS_INTEGRATION", "eglfs_kms"},
          {"QT_QPA_EGLFS_KMS_CONFIG", kmsConfigPath.constData()}},
         1,
         QString(),
         QStringLiteral("{qt}stakor: the platform \"eglfs\" failed: {fatal}\n")},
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
                   QStringLiteral("stakor: ") + QLatin1String(f.Shown) + needs});
    }
    ExpectRun({"each in range, together too large",
               {},
               nullptr,
               {Offscreen, {"QT_SCALE_FACTOR", "5"}, {"QT_SCREEN_SCALE_FACTORS", "5"}},
               1,
               QString(),
               QStringLiteral("{qt}stakor: a screen has a scale factor of 25") + needs});
}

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

// A run of the start-up that ends once the main window has painted, with all it wrote on
// standard error; where the game does not start, the run ends as the game's own does.
struct TWholeCase {
    const char* Name;
    QStringList Arguments;
    const char* Display;
    TVariables Variables;
    int ExitCode;
    bool Shown;
    // As in TRunCase.
    QString Err;
};

void ExpectWhole(const TWholeCase& ACase) {
    ExpectRun({ACase.Name, ACase.Arguments, ACase.Display, ACase.Variables, ACase.ExitCode,
               ACase.Shown ? QStringLiteral("shown at 1\n") : QString(), ACase.Err},
              STAKOR_UNTIL_SHOWN);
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
         QStringLiteral("{qt}") + Refused(value)},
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
         QStringLiteral("{qt}stakor: cannot open a display (DISPLAY=%1, WAYLAND_DISPLAY not set); "
                        "the game needs a desktop session\n")
             .arg(value)},
        {"an empty platform",
         {QStringLiteral("-platform"), QString()},
         NoSuchDisplay,
         {},
         1,
         false,
         QStringLiteral("{qt}stakor: {fatal}\n")},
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

// Qt's messages as the application object is built reach standard error as they come, laid out
// exactly as Qt alone lays them out, with what Qt knows of where they come from.
TEST(StartupTest, LaysOutMessagesAsQtAloneDoes) {
    const QStringList platformAndStyle{QStringLiteral("-platform"),
                                       QStringLiteral("nonsense;offscreen"),
                                       QStringLiteral("-style"), QStringLiteral("nonesuch")};
    const std::pair<std::string, std::string> pattern{
        "QT_MESSAGE_PATTERN",
        "%{file}:%{line} %{function} %{if-category}[%{category}] %{endif}%{type}: %{message}"};
    const TWholeCase cases[] = {
        {"by QT_MESSAGE_PATTERN, with and without a category",
         platformAndStyle,
         nullptr,
         {pattern},
         0,
         true,
         QStringLiteral("{qt}")},
        {"chosen by QT_LOGGING_RULES",
         platformAndStyle,
         nullptr,
         {pattern, {"QT_LOGGING_RULES", "qt.qpa.plugin.warning=false"}},
         0,
         true,
         QStringLiteral("{qt}")},
        {"a failed start's last line is the game's, whatever the pattern",
         {QStringLiteral("-platform"), QStringLiteral("nonsense")},
         nullptr,
         {pattern},
         1,
         false,
         QStringLiteral("{qt}stakor: {fatal}\n")},
    };
    for (const TWholeCase& c : cases)
        ExpectWhole(c);
}

// Qt's widgets cannot be drawn below a ratio of 1, and Qt reads the scale factors only as it
// starts: the game starts once more with screens below 1 raised to 1, and Qt's warnings of the
// first start come again.
TEST(StartupTest, StartsAgainAtOneOnScreensBelowOne) {
    const std::string twoScreens = "offscreen:configfile=" STAKOR_TWO_SCREENS;
    const TWholeCase cases[] = {
        {"half, with Qt's warning at each start",
         {QStringLiteral("-style"), QStringLiteral("nonesuch")},
         nullptr,
         {{"QT_QPA_PLATFORM", twoScreens}, {"QT_SCALE_FACTOR", "0.5"}},
         0,
         true,
         QStringLiteral("{qt}{qt}")},
        {"a factor whose inverse alone would come back below 1",
         {},
         nullptr,
         {{"QT_QPA_PLATFORM", twoScreens}, {"QT_SCALE_FACTOR", "0.36"}},
         0,
         true,
         QStringLiteral("{qt}{qt}")},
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
