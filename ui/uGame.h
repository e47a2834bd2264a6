#pragma once

#include "uBoard.h"
#include "uToken.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QPushButton;
class QTimer;

// The drop timer's interval in milliseconds for a level: 750 at 0 down to 185 at 9, and 175 for
// every other value.
int DropInterval(std::int32_t ALevel);

// Scoring and levels. The level index is the level list's (0 to 9, the label shows it plus one);
// the level is the score's multiplier, which only Begin game and level-ups change.

// The points of a landing that removed ALines lines (0 to 4).
std::int64_t LandingPoints(std::int32_t ALines, std::int32_t ALevel);
// The lines the whole game must reach to leave this level index; a total, not a count within
// the level.
std::int32_t LevelThreshold(int ALevelIndex);
// The lines still to clear before the next level-up, never below 0.
std::int32_t RemainingLines(int ALevelIndex, std::int32_t ATotalLines);
bool LevelRises(int ALevelIndex, std::int32_t ATotalLines);
// Paid at a level-up for the level being left.
std::int64_t LevelUpBonus(std::int32_t ALevel);
// The list's index after a level-up: one up, and no further than its last entry.
int NextLevelIndex(int ALevelIndex);
// The score and the level are 32-bit; far past any real game they stop at the largest value.
std::int32_t AddPoints(std::int32_t AScore, std::int64_t APoints);
std::int32_t NextLevel(std::int32_t ALevel);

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
    void SetAboutForm(QWidget* AAbout) { FAboutForm = AAbout; }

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
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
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
    void LevelUp();
    void ShowGameOver();
    void SetLevel(std::int32_t ALevel);
    void ShowScore();
    void ShowLines();
    void PaintPreviewBackground();
    void PaintPreview();
    void SetRunning(bool ARunning);
    void SetTimerEnabled(bool AEnabled);
    void LogPieceCells();
    bool IsOwnShortcut(const QKeyEvent& AKey) const;
    void AboutHidden();
    void FocusChanged(QWidget* AOld, QWidget* ANow);

    std::unique_ptr<Ui::TfrmStakor> ui;
    QTimer* dropPieceTimer;
    QPointer<QWidget> FAboutForm;
    TRandomFunction FRandom;
    TSleepFunction FSleep;
    bool FShown = false;

    std::unique_ptr<TBoard> FBoard;
    std::unique_ptr<TToken> FNextToken;
    std::int32_t FLevel = 0;
    std::int32_t FScore = 0;
};
