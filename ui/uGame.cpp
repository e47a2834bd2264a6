#include "uGame.h"

#include "uAnnounce.h"
#include "uForms.h"
#include "uImage.h"
#include "uKeyboardPolicy.h"
#include "uRuntime.h"
#include "ui_uGame.h"

#include <QLayout>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

constexpr std::int32_t SpawnColumn = 5;
constexpr std::int32_t SpawnRow = 0;
constexpr std::int32_t PreviewColumn = 2;
constexpr std::int32_t PreviewRow = 2;
constexpr int HardDropRowPause = 50;

void SetCaption(QLabel* ALabel, const QString& ACaption) {
    ALabel->setText(ACaption);
    ALabel->adjustSize();
}

} // namespace

TfrmStakor::TfrmStakor(QWidget* AOwner)
    : QMainWindow(AOwner)
    , ui(std::make_unique<Ui::TfrmStakor>())
    , FRandom(Random)
    , FSleep(Sleep) {
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A hidden label is sized when it is shown: the game-over notice's large face is loaded only
    // when a game ends, not at every start-up.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->isVisibleTo(this))
            label->adjustSize();
    }
    // Actions in no menu still need a widget for their shortcuts to be live.
    addActions(ui->ActionList1->actions());

    dropPieceTimer = new QTimer(this);
    dropPieceTimer->setObjectName(QStringLiteral("dropPieceTimer"));
    dropPieceTimer->setTimerType(Qt::PreciseTimer);
    dropPieceTimer->setInterval(DropInterval(0));
    BindHandlers();
    FKeyboard =
        std::make_unique<TKeyboardPolicy>(*this, *ui->MainMenu1, ui->ActionList1->actions());
    // Spoken once the focus has reached its home, which would otherwise cut the words off; and
    // queued, since screen readers hear of a focus moved by code only as the event loop goes on.
    connect(
        FKeyboard.get(), &TKeyboardPolicy::GameOverFocusSettled, this,
        [this] { Announce(*ui->Panel2, ui->Label3->text()); }, Qt::QueuedConnection);

    FBoard = std::make_unique<TBoard>();
    SetBoardSize();
    FNextToken = std::make_unique<TToken>();
    SpawnPiece();
    LogPieceCells();
    AfterConstruction();
}

TfrmStakor::~TfrmStakor() = default;

void TfrmStakor::SetAboutForm(QWidget* AAbout) {
    FKeyboard->SetAboutWindow(AAbout);
}

void TfrmStakor::BindHandlers() {
    connect(dropPieceTimer, &QTimer::timeout, this, &TfrmStakor::dropPieceTimerTimer);
    connect(ui->acClockWise, &QAction::triggered, this, &TfrmStakor::acClockWiseExecute);
    connect(ui->acCounterClock, &QAction::triggered, this, &TfrmStakor::acCounterClockExecute);
    connect(ui->acRigth, &QAction::triggered, this, &TfrmStakor::acRigthExecute);
    connect(ui->acLeft, &QAction::triggered, this, &TfrmStakor::acLeftExecute);
    connect(ui->acStartStop, &QAction::triggered, this, &TfrmStakor::acStartStopExecute);
    connect(ui->acDown, &QAction::triggered, this, &TfrmStakor::acDownExecute);
    connect(ui->acQuit, &QAction::triggered, this, &TfrmStakor::acQuitExecute);
    connect(ui->acBeginGame, &QAction::triggered, this, &TfrmStakor::acBeginGameExecute);
    connect(ui->acDebugPrint, &QAction::triggered, this, &TfrmStakor::acDebugPrintExecute);
    connect(ui->acDrawNextPiece, &QAction::triggered, this, &TfrmStakor::acDrawNextPieceExecute);

    connect(ui->Button1, &QPushButton::clicked, this, &TfrmStakor::Button1Click);
    connect(ui->btnStart, &QPushButton::clicked, this, &TfrmStakor::btnStartClick);
    connect(ui->btnStop, &QPushButton::clicked, this, &TfrmStakor::btnStopClick);
    connect(ui->cbRandom, &QCheckBox::toggled, this, &TfrmStakor::cbRandomClick);
    connect(ui->cmbLevel, &QComboBox::activated, this, &TfrmStakor::cmbLevelChange);
    BindButton(ui->Button3, ui->acLeft);
    BindButton(ui->Button4, ui->acRigth);
    BindButton(ui->Button5, ui->acDown);
    BindButton(ui->Button6, ui->acBeginGame);
    BindButton(ui->Button2, ui->acDebugPrint);

    BindMenuItem(ui->Begingame1, ui->acBeginGame);
    BindMenuItem(ui->Pause1, ui->acStartStop);
    BindMenuItem(ui->Quit1, ui->acQuit);
    connect(ui->About2, &QAction::triggered, this, &TfrmStakor::About2Click);
    // Both images share the window's pixel ratio; the playfield, painted first, redraws both.
    connect(ui->Image1, &TImage::PixelSizeChanged, this, &TfrmStakor::Image1PixelSizeChanged);

    // Only the checked radio button is a tab stop.
    connect(ui->rbClockWise, &QRadioButton::toggled, this, [this](bool AChecked) {
        ui->rbClockWise->setFocusPolicy(AChecked ? Qt::StrongFocus : Qt::ClickFocus);
        ui->rbCounter->setFocusPolicy(AChecked ? Qt::ClickFocus : Qt::StrongFocus);
    });
}

void TfrmStakor::BindButton(QPushButton* AButton, QAction* AAction) {
    if (AButton->text().isEmpty())
        AButton->setText(AAction->text());
    connect(AButton, &QPushButton::clicked, AAction, &QAction::trigger);
}

// A menu item shows its action's caption, with its first letter as accelerator, and the
// action's shortcut. The item's copy of the shortcut is live only while the menu bar has the focus,
// and the key filter then gives every game key either to the bar or, with the focus given back, to
// the action alone.
void TfrmStakor::BindMenuItem(QAction* AItem, QAction* AAction) {
    AItem->setText(QLatin1Char('&') + AAction->text());
    AItem->setShortcut(AAction->shortcut());
    AItem->setShortcutContext(Qt::WidgetShortcut);
    connect(AItem, &QAction::triggered, AAction, &QAction::trigger);
}

void TfrmStakor::AfterConstruction() {
    FBoard->Draw(ui->Image1->Canvas());
    ShareCellSize();
    PaintPreviewBackground();
}

// The board's cells are whole device pixels, so the playfield gets its image's size in them.
void TfrmStakor::SetBoardSize() {
    const QSize size = ui->Image1->PixelSize();
    FBoard->SetSize(size.width(), size.height());
}

// The preview's piece looks like the falling one.
void TfrmStakor::ShareCellSize() {
    const TToken& piece = FBoard->Token();
    FNextToken->SetCellSize(piece.CellWidth(), piece.CellHeight());
}

// On a screen of another pixel ratio both images start again at their new size. This runs
// inside a paint, so it draws without a Refresh.
void TfrmStakor::Image1PixelSizeChanged() {
    SetBoardSize();
    ShareCellSize();
    FBoard->Draw(ui->Image1->Canvas());
    PaintPreview();
}

void TfrmStakor::showEvent(QShowEvent* AEvent) {
    if (!FShown) {
        FShown = true;
        FRatio = devicePixelRatioF();
        CenterOnScreen(*this);
    }
    QMainWindow::showEvent(AEvent);
}

// A window dragged to a screen of another pixel ratio keeps its size in device pixels, which
// crops the fixed-size form or leaves it in a corner of a larger window. Qt tells of the new ratio
// and the new size in its own order: the size comes after the ratio on Qt 6.4 and before it on
// 6.8. Whichever comes last, the form then takes its own size back.
bool TfrmStakor::event(QEvent* AEvent) {
    const bool handled = QMainWindow::event(AEvent);
    if (FShown && size() != minimumSize() && devicePixelRatioF() != FRatio) {
        FRatio = devicePixelRatioF();
        resize(minimumSize());
    }
    return handled;
}

void TfrmStakor::acBeginGameExecute() {
    FLevel = 1;
    FScore = 0;
    ui->cmbLevel->setCurrentIndex(0);
    SetLevel(0);
    FBoard->Reset();
    ShowLines();
    ui->Panel1->setEnabled(true);
    ui->Panel2->setVisible(false);
    FKeyboard->GameBegun(*ui->Button6);
    SpawnPiece();
    RedrawBoard();
    if (!dropPieceTimer->isActive())
        ui->acStartStop->trigger();
}

void TfrmStakor::dropPieceTimerTimer() {
    if (!FBoard->Token().MoveDown())
        PieceLanded();
    RedrawBoard();
}

void TfrmStakor::acDownExecute() {
    SetTimerEnabled(false);
    while (FBoard->Token().MoveDown()) {
        RedrawBoard();
        FSleep(HardDropRowPause);
    }
    PieceLanded();
    if (FBoard->State() != bsGameOver)
        SetTimerEnabled(true);
    FKeyboard->DiscardQueuedRepeats();
}

void TfrmStakor::acLeftExecute() {
    FBoard->Token().MoveLeft();
    RedrawBoard();
}

void TfrmStakor::acRigthExecute() {
    FBoard->Token().MoveRight();
    RedrawBoard();
}

void TfrmStakor::acClockWiseExecute() {
    Turn(rtClockWise);
}

void TfrmStakor::acCounterClockExecute() {
    Turn(rtCounterClock);
}

void TfrmStakor::Button1Click() {
    Turn(ui->rbClockWise->isChecked() ? rtClockWise : rtCounterClock);
}

// A turn paints without forcing the repaint that a move does.
void TfrmStakor::Turn(TRotation ARotation) {
    FBoard->Token().Rotate(ARotation);
    FBoard->Draw(ui->Image1->Canvas());
    LogPieceCells();
}

void TfrmStakor::acStartStopExecute() {
    SetRunning(!dropPieceTimer->isActive());
}

void TfrmStakor::btnStartClick() {
    SetRunning(true);
}

void TfrmStakor::btnStopClick() {
    SetRunning(false);
}

void TfrmStakor::cbRandomClick() {
    ui->cmbPieces->setEnabled(!ui->cbRandom->isChecked());
}

void TfrmStakor::cmbLevelChange() {
    SetLevel(ui->cmbLevel->currentIndex());
}

void TfrmStakor::acDrawNextPieceExecute() {
    const int shape = ui->cmbPieces->currentIndex();
    if (shape >= 0) {
        FNextToken->Place(static_cast<TTokenShape>(shape), PreviewColumn, PreviewRow);
        // A screen reader cannot see the picture; it reads the shape's name instead.
        ui->Image2->setAccessibleDescription(ui->cmbPieces->itemText(shape));
    }
    PaintPreview();
}

void TfrmStakor::acDebugPrintExecute() {
    ui->Memo1->clear();
    for (int row = 0; row < TBoard::RowCount; ++row) {
        QString line;
        for (int column = 0; column < TBoard::ColumnCount; ++column)
            line += QString::number(FBoard->Grid(row, column));
        ui->Memo1->appendPlainText(line);
    }
}

void TfrmStakor::acQuitExecute() {
    close();
}

void TfrmStakor::About2Click() {
    FKeyboard->ShowAbout();
}

void TfrmStakor::SpawnPiece() {
    const int shape = ui->cmbPieces->currentIndex();
    if (shape >= 0)
        FBoard->Token().Place(static_cast<TTokenShape>(shape), SpawnColumn, SpawnRow);
    RedrawBoard();
}

void TfrmStakor::ChooseNextPiece() {
    if (ui->cbRandom->isChecked()) {
        const int shape = FRandom(TokenShapeCount);
        if (shape >= 0 && shape < ui->cmbPieces->count())
            ui->cmbPieces->setCurrentIndex(shape);
    }
    ui->acDrawNextPiece->trigger();
}

// Outlined with the preview's own pen, which nothing changes: a thin black frame.
void TfrmStakor::PaintPreviewBackground() {
    TCanvas& preview = ui->Image2->Canvas();
    preview.Brush.Color = TBoard::BackgroundColor;
    const QSize size = ui->Image2->PixelSize();
    preview.Rectangle(0, 0, size.width(), size.height());
}

// Until the first next piece is placed, the piece lies outside the image and paints nothing.
void TfrmStakor::PaintPreview() {
    PaintPreviewBackground();
    FNextToken->Draw(ui->Image2->Canvas());
}

void TfrmStakor::RedrawBoard() {
    FBoard->Draw(ui->Image1->Canvas());
    ui->Image1->Refresh();
}

void TfrmStakor::PieceLanded() {
    FBoard->Land();
    FScore = AddPoints(FScore, LandingPoints(FBoard->LastLines(), FLevel));
    ShowScore();
    ShowLines();
    if (FBoard->CheckGameOver()) {
        ShowGameOver();
        return;
    }
    if (const std::optional<TProgress> raised =
            LevelUp({ui->cmbLevel->currentIndex(), FLevel, FScore}, FBoard->Lines()))
        ApplyLevelUp(*raised);
    SpawnPiece();
    ChooseNextPiece();
}

// The score label shows this bonus from the next landing on.
void TfrmStakor::ApplyLevelUp(const TProgress& AProgress) {
    ui->cmbLevel->setCurrentIndex(AProgress.LevelIndex);
    FScore = AProgress.Score;
    FLevel = AProgress.Level;
    SetLevel(FLevel);
}

void TfrmStakor::ShowGameOver() {
    const bool noticeAppears = ui->Panel2->isHidden();
    ui->Panel1->setEnabled(false);
    ui->Label3->adjustSize();
    ui->Panel2->setVisible(true);
    SetTimerEnabled(false);
    FBoard->GameOver();
    // The landings that end the game again while the notice stays up tell nothing new.
    if (noticeAppears)
        FKeyboard->GameOver();
}

void TfrmStakor::SetLevel(std::int32_t ALevel) {
    dropPieceTimer->setInterval(DropInterval(ALevel));
    SetCaption(ui->lblLevel, QStringLiteral("Level %1").arg(ui->cmbLevel->currentIndex() + 1));
}

void TfrmStakor::ShowScore() {
    SetCaption(ui->lblTotalPoints, QString::asprintf("%.6d", FScore));
}

void TfrmStakor::ShowLines() {
    const std::int32_t lines = FBoard->Lines();
    const std::int32_t remaining = RemainingLines(ui->cmbLevel->currentIndex(), lines);
    SetCaption(ui->lblLines, QStringLiteral("Lines %1").arg(lines));
    SetCaption(ui->lblRemain, QStringLiteral("Remain %1").arg(remaining));
}

// Start and Stop offer whichever of the two is possible.
void TfrmStakor::SetRunning(bool ARunning) {
    SetTimerEnabled(ARunning);
    ui->btnStart->setEnabled(!ARunning);
    ui->btnStop->setEnabled(ARunning);
}

// Enabling a running timer leaves its countdown alone; only a stopped one starts afresh.
void TfrmStakor::SetTimerEnabled(bool AEnabled) {
    if (AEnabled == dropPieceTimer->isActive())
        return;
    if (AEnabled)
        dropPieceTimer->start();
    else
        dropPieceTimer->stop();
}

void TfrmStakor::LogPieceCells() {
    if (!ui->cbDebugMode->isChecked())
        return;
    const TToken::TCells& cells = FBoard->Token().Cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        ui->Memo1->appendPlainText(
            QStringLiteral("p%1 (%2, %3)").arg(i).arg(cells[i].X).arg(cells[i].Y));
    ui->Memo1->appendPlainText(QString());
}
