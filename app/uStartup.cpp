#include "uStartup.h"

#include "uAbout.h"
#include "uForms.h"
#include "uGame.h"
#include "uRuntime.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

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

// The platforms asked for by name, "xcb;wayland:option" giving xcb and wayland.
QStringList RequestedPlatforms(const TCommandLine& ACommandLine) {
    const QString request = ACommandLine.Platform.empty()
                                ? qEnvironmentVariable("QT_QPA_PLATFORM")
                                : QString::fromStdString(ACommandLine.Platform);
    QStringList names;
    for (const QString& entry : request.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0);
    return names;
}

QString Variable(const char* AName) {
    const QString value = qEnvironmentVariable(AName);
    return value.isEmpty() ? QStringLiteral("%1 not set").arg(QLatin1String(AName))
                           : QStringLiteral("%1=%2").arg(QLatin1String(AName), value);
}

// The displays Qt could have opened: an X display (from -display or DISPLAY) or a Wayland one.
QString Displays(const TCommandLine& ACommandLine) {
    const QString x =
        ACommandLine.Display.empty()
            ? Variable("DISPLAY")
            : QStringLiteral("-display ") + QString::fromStdString(ACommandLine.Display);
    return x + QStringLiteral(", ") + Variable("WAYLAND_DISPLAY");
}

QString PlatformFailure(const TCommandLine& ACommandLine, const QString& AQtMessage) {
    const QStringList available = AvailablePlatforms(AQtMessage);
    for (const QString& name : RequestedPlatforms(ACommandLine)) {
        if (!available.isEmpty() && !available.contains(name))
            return QStringLiteral("there is no platform \"%1\"; Qt has %2")
                .arg(name, available.join(QStringLiteral(", ")));
    }
    return QStringLiteral("cannot open a display (%1); the game needs a desktop session")
        .arg(Displays(ACommandLine));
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
    std::fprintf(stderr, "stakor: %s\n%s", ACommandLine.Error.c_str(), Usage());
    return ExitUsage;
}

std::unique_ptr<QApplication> OpenApplication(int& AArgc, char** AArgv,
                                              const TCommandLine& ACommandLine) {
    const TPlatformMessages messages(ACommandLine);
    return std::make_unique<QApplication>(AArgc, AArgv);
}

} // namespace

TPlatformMessages* TPlatformMessages::FCurrent = nullptr;

TPlatformMessages::TPlatformMessages(TCommandLine ACommandLine)
    : FCommandLine(std::move(ACommandLine)) {
    FCurrent = this;
    FPrevious = qInstallMessageHandler(Handle);
}

TPlatformMessages::~TPlatformMessages() {
    qInstallMessageHandler(FPrevious);
    FCurrent = nullptr;
    for (const THeld& held : FHeld) {
        const QMessageLogContext context(held.File.constData(), held.Line,
                                         held.Function.constData(), held.Category.constData());
        FPrevious(held.Type, context, held.Text);
    }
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
    const QByteArray line = PlatformFailure(FCommandLine, AQtMessage).toLocal8Bit();
    std::fprintf(stderr, "stakor: %s\n", line.constData());
    std::fflush(stderr);
    std::_Exit(ExitFailure);
}

int RunStakor(int& AArgc, char** AArgv, const TBeforeShow& ABeforeShow) {
    const TCommandLine commandLine = ParseCommandLine(AArgc, AArgv);
    if (commandLine.Command != TCommand::cmRun)
        return Answer(commandLine);

    Randomize();
    const std::unique_ptr<QApplication> application = OpenApplication(AArgc, AArgv, commandLine);
    RegisterFormFonts();
    // The icon lives in a static library that nothing else refers to.
    Q_INIT_RESOURCE(stakor);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stakor.png")));
    // Wayland takes the icon from the installed menu entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mystakor.stakor"));

    TfrmStakor frmStakor;
    TfrmAbout frmAbout;
    frmStakor.SetAboutForm(&frmAbout);
    if (ABeforeShow)
        ABeforeShow(frmStakor);
    frmStakor.show();
    return QApplication::exec();
}
