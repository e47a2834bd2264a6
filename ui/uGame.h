#pragma once

#include "uBoard.h"
#include "uRules.h"
#include "uToken.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTimer;
class TKeyboardPolicy;

namespace Ui {
class TfrmStakor;
}

// The main window: the rules of play around the board, and the one place input enters the game.
class TfrmStakor : public QMainWindow {
    Q_OBJECT

public:
    // Random(n): a whole number from 0 to n - 1. Sleep(ms): holds the thread between the rows of
    // a hard drop. Tests replace both.
    using TRandomFunction = std::function<int(int)>;
    using TSleepFunction = std::function<void(int)>;

    explicit TfrmStakor(QWidget* AOwner = nullptr);
    ~TfrmStakor() override;

    void SetRandom(TRandomFunction ARandom) { FRandom = std::move(ARandom); }
    void SetSleep(TSleepFunction ASleep) { FSleep = std::move(ASleep); }
    // The window that Help, About shows; it is not owned.
    void SetAboutForm(QWidget* AAbout);

    // Who has the keyboard; its signals tell where the focus went.
    TKeyboardPolicy& Keyboard() { return *FKeyboard; }

    const TBoard& Board() const { return *FBoard; }
    const TToken& NextToken() const { return *FNextToken; }
    std::int32_t Level() const { return FLevel; }
    std::int32_t Score() const { return FScore; }

    // Event handlers, bound to their actions, controls and the drop timer in the constructor.
    void acBeginGameExecute();
    void dropPieceTimerTimer();
    void acDownExecute();
    void acLeftExecute();
    void acRigthExecute();
    void acClockWiseExecute();
    void acCounterClockExecute();
    void Button1Click();
    void acStartStopExecute();
    void btnStartClick();
    void btnStopClick();
    void cbRandomClick();
    void cmbLevelChange();
    void acDrawNextPieceExecute();
    void acDebugPrintExecute();
    void acQuitExecute();
    void About2Click();

protected:
    bool event(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void BindHandlers();
    void BindButton(QPushButton* AButton, QAction* AAction);
    void BindMenuItem(QAction* AItem, QAction* AAction);
    void AfterConstruction();
    void SetBoardSize();
    void ShareCellSize();
    void Image1PixelSizeChanged();

    void Turn(TRotation ARotation);
    void SpawnPiece();
    void ChooseNextPiece();
    void RedrawBoard();
    void PieceLanded();
    void ApplyLevelUp(const TProgress& AProgress);
    void ShowGameOver();
    void SetLevel(std::int32_t ALevel);
    void ShowScore();
    void ShowLines();
    void PaintPreviewBackground();
    void PaintPreview();
    void SetRunning(bool ARunning);
    void SetTimerEnabled(bool AEnabled);
    void LogPieceCells();

    std::unique_ptr<Ui::TfrmStakor> ui;
    std::unique_ptr<TKeyboardPolicy> FKeyboard;
    QTimer* dropPieceTimer;
    TRandomFunction FRandom;
    TSleepFunction FSleep;
    bool FShown = false;
    // The pixel ratio at which the form last had its own size.
    qreal FRatio = 0;

    std::unique_ptr<TBoard> FBoard;
    std::unique_ptr<TToken> FNextToken;
    std::int32_t FLevel = 0;
    std::int32_t FScore = 0;
};
