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

// Holds back Qt's messages while the application object opens the window system. When Qt cannot
// open it, the program ends with one line of ours naming the display instead of Qt's abort; once
// it is open, the messages held go on to the handler that was there before.
class TPlatformMessages {
public:
    explicit TPlatformMessages(TCommandLine ACommandLine);
    ~TPlatformMessages();
    TPlatformMessages(const TPlatformMessages&) = delete;
    TPlatformMessages& operator=(const TPlatformMessages&) = delete;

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
