#include "uStartup.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr int RunLimitMs = 20000;
// No X server listens on a display number this high.
constexpr const char* NoSuchDisplay = ":99999";

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the game from a plain terminal: no platform chosen, no Wayland and the X display given.
// The session's runtime folder is empty, as when its Wayland server has gone.
TRun RunGame(const QStringList& AArguments, const char* ADisplay,
             std::initializer_list<std::pair<const char*, const char*>> AVariables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"})
        environment.remove(QLatin1String(name));
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (ADisplay != nullptr)
        environment.insert(QStringLiteral("DISPLAY"), QLatin1String(ADisplay));
    for (const auto& [name, value] : AVariables)
        environment.insert(QLatin1String(name), QLatin1String(value));

    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(STAKOR_PROGRAM), AArguments);
    if (!game.waitForFinished(RunLimitMs)) {
        game.kill();
        game.waitForFinished();
        ADD_FAILURE() << "the game did not end: it found a display";
        return {};
    }
    if (game.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the game crashed";
        return {};
    }
    return {game.exitCode(), QString::fromLocal8Bit(game.readAllStandardOutput()),
            QString::fromLocal8Bit(game.readAllStandardError())};
}

TEST(StartupTest, AnswersOrFailsWithoutADisplay) {
    const QString usage = QStringLiteral("Usage: stakor [OPTION]...\n");
    const QString nonsense = QStringLiteral("stakor: there is no platform \"nonsense\"; Qt has ");
    struct TCase {
        const char* Name;
        QStringList Arguments;
        const char* Display;
        std::initializer_list<std::pair<const char*, const char*>> Variables;
        int ExitCode;
        QString OutStart;
        QString ErrStart;
        // Lines on standard error; 0 for any number.
        qsizetype ErrLines;
    };
    const TCase cases[] = {
        {"help", {QStringLiteral("--help")}, nullptr, {}, 0, usage, QString(), 0},
        {"version",
         {QStringLiteral("--version")},
         nullptr,
         {},
         0,
         QStringLiteral("My Stakor " STAKOR_VERSION "\n"),
         QString(),
         0},
        {"unknown argument",
         {QStringLiteral("--bogus")},
         nullptr,
         {},
         2,
         QString(),
         QStringLiteral("stakor: unknown argument '--bogus'\n") + usage,
         0},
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
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunGame(c.Arguments, c.Display, c.Variables);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_TRUE(run.Out.startsWith(c.OutStart)) << run.Out.toStdString();
        EXPECT_EQ(run.Out.isEmpty(), c.OutStart.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.startsWith(c.ErrStart)) << run.Err.toStdString();
        EXPECT_EQ(run.Err.isEmpty(), c.ErrStart.isEmpty()) << run.Err.toStdString();
        if (c.ErrLines > 0) {
            EXPECT_EQ(run.Err.count(QLatin1Char('\n')), c.ErrLines) << run.Err.toStdString();
        }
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

// Warnings while the window system opens, such as a missing runtime folder, still reach the user.
TEST(StartupTest, PassesHeldMessagesOnOnceOpen) {
    Received.clear();
    const QtMessageHandler original = qInstallMessageHandler(Record);
    {
        const TPlatformMessages held{TCommandLine{}};
        qWarning("first");
        qCInfo(lcStartupTest, "second");
        EXPECT_TRUE(Received.empty());
    }
    qWarning("after");
    qInstallMessageHandler(original);

    const std::vector<TMessage> expected{
        {QtWarningMsg, QStringLiteral("default"), QStringLiteral("first")},
        {QtInfoMsg, QStringLiteral("stakor.startuptest"), QStringLiteral("second")},
        {QtWarningMsg, QStringLiteral("default"), QStringLiteral("after")},
    };
    EXPECT_EQ(Received, expected);
}

} // namespace
