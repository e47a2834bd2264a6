#pragma once

#include "uCommandLine.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QWidget;

// Runs once the windows exist, just before the main window is first shown.
using TBeforeShow = std::function<void(QWidget& AMainWindow)>;

// The game's whole start-up and run: the command line, the seed, the application with its fonts
// and icon, both windows and the event loop. Returns the program's exit status.
int RunStakor(int& AArgc, char** AArgv, const TBeforeShow& ABeforeShow = {});

// Why the game cannot start with this value of QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS, read
// as Qt reads them; empty when it can.
QString ScaleFactorError(const QString& AVariable, const QString& AValue);

// Holds back Qt's messages while the application object opens the window system and the first
// window is shown. When the platform fails meanwhile, the program ends with one line of ours and
// exit status 1 instead of Qt's abort; once the window is up, Release() passes the messages held
// on to the handler that was there before.
class TPlatformMessages {
public:
    explicit TPlatformMessages(TCommandLine ACommandLine);
    ~TPlatformMessages();
    TPlatformMessages(const TPlatformMessages&) = delete;
    TPlatformMessages& operator=(const TPlatformMessages&) = delete;

    void Release();
    // For a start-up that ends with a line of its own.
    void Discard();

private:
    struct THeld {
        QtMsgType Type;
        QByteArray File;
        int Line;
        QByteArray Function;
        QByteArray Category;
        QString Text;
    };

    static void Handle(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText);
    [[noreturn]] void Fail(const QString& AQtMessage) const;

    static TPlatformMessages* FCurrent;
    TCommandLine FCommandLine;
    QtMessageHandler FPrevious;
    std::vector<THeld> FHeld;
};
