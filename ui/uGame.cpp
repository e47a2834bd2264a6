#include "uGame.h"

#include "uForms.h"
#include "uImage.h"
#include "uRuntime.h"
#include "ui_uGame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::int32_t SpawnColumn = 5;
constexpr std::int32_t SpawnRow = 0;
constexpr std::int32_t PreviewColumn = 2;
constexpr std::int32_t PreviewRow = 2;
constexpr int HardDropRowPause = 50;
constexpr int LastLevelIndex = 9;
constexpr std::array<int, LastLevelIndex + 1> DropIntervals{750, 500, 450, 400, 350,
                                                            300, 250, 225, 200, 185};
constexpr int FastestDropInterval = 175;
constexpr std::int32_t LinesPerLevel = 100;

// An open menu has the keyboard: its letters choose its items.
bool MenuIsOpen() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

void SetCaption(QLabel* ALabel, const QString& ACaption) {
    ALabel->setText(ACaption);
    ALabel->adjustSize();
}

} // namespace

int DropInterval(std::int32_t ALevel) {
    const bool listed = ALevel >= 0 && ALevel <= LastLevelIndex;
    return listed ? DropIntervals[static_cast<std::size_t>(ALevel)] : FastestDropInterval;
}

std::int64_t LandingPoints(std::int32_t ALines, std::int32_t ALevel) {
    return std::int64_t{ALines} * ALevel * (ALines + 9);
}

std::int32_t LevelThreshold(int ALevelIndex) {
    return (ALevelIndex + 1) * LinesPerLevel;
}

std::int32_t RemainingLines(int ALevelIndex, std::int32_t ATotalLines) {
    return std::max(0, LevelThreshold(ALevelIndex) - ATotalLines);
}

bool LevelRises(int ALevelIndex, std::int32_t ATotalLines) {
    return ATotalLines >= LevelThreshold(ALevelIndex);
}

std::int64_t LevelUpBonus(std::int32_t ALevel) {
    return std::int64_t{ALevel} * 100;
}

int NextLevelIndex(int ALevelIndex) {
    return std::min(ALevelIndex + 1, LastLevelIndex);
}

std::int32_t AddPoints(std::int32_t AScore, std::int64_t APoints) {
    using TLimits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(AScore + APoints, TLimits::min(), TLimits::max()));
}

std::int32_t NextLevel(std::int32_t ALevel) {
    return ALevel < std::numeric_limits<std::int32_t>::max() ? ALevel + 1 : ALevel;
}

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
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TfrmStakor::FocusChanged);

    FBoard = std::make_unique<TBoard>();
    SetBoardSize();
    FNextToken = std::make_unique<TToken>();
    SpawnPiece();
    LogPieceCells();
    AfterConstruction();
}

// The window's own part is gone before QWidget's destructor moves the focus one last time.
TfrmStakor::~TfrmStakor() {
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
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
// action's shortcut, which screen readers announce too. The item's copy of the shortcut is live
// only while the menu bar has the focus, and the key filter then gives every game key either to
// the bar or, with the focus given back, to the action alone.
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
        CenterOnScreen(*this);
    }
    QMainWindow::showEvent(AEvent);
}

// Since Qt 6.6 a window moved to a screen of another pixel ratio may keep its size in device
// pixels, which would crop the fixed-size form: it takes its own size back.
bool TfrmStakor::event(QEvent* AEvent) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (AEvent->type() == QEvent::DevicePixelRatioChange)
        resize(minimumSize());
#endif
    return QMainWindow::event(AEvent);
}

// A text field claims printable keys before shortcuts see them; the game's keys win. An open
// menu keeps them, and so does the menu bar while it shows a title lit.
bool TfrmStakor::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::ShortcutOverride &&
        IsOwnShortcut(*static_cast<QKeyEvent*>(AEvent))) {
        ui->MainMenu1->GiveKeyboardBack();
        AEvent->setAccepted(MenuIsOpen() || ui->MainMenu1->HasKeyboard());
        return true;
    }
    if (AWatched == FAboutForm && AEvent->type() == QEvent::Hide)
        AboutHidden();
    return QMainWindow::eventFilter(AWatched, AEvent);
}

// The keyboard leaves with the About window; without a window manager nothing else would give
// it back to this one.
void TfrmStakor::AboutHidden() {
    const QWidget* active = QApplication::activeWindow();
    if ((active == nullptr || active == FAboutForm) && isVisible())
        activateWindow();
}

// A control disabled with the focus in it, as the covered panel at game over, leaves the window
// with none; the window's first control takes it, so that the keys have a home.
void TfrmStakor::FocusChanged(QWidget* /*AOld*/, QWidget* ANow) {
    if (ANow != nullptr || !isActiveWindow())
        return;
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow() && QApplication::focusWidget() == nullptr)
            FocusFirstTabStop(*this);
    });
}

bool TfrmStakor::IsOwnShortcut(const QKeyEvent& AKey) const {
    const QKeySequence pressed(AKey.keyCombination());
    const QList<QAction*> actions = ui->ActionList1->actions();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* AAction) {
        return AAction->shortcut() == pressed;
    });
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
    if (!FAboutForm)
        return;
    // Before the About window takes the keyboard: giving the focus back afterwards would bring
    // this window to the front again.
    ui->MainMenu1->GiveKeyboardBack();
    FAboutForm->setWindowState(FAboutForm->windowState() & ~Qt::WindowMinimized);
    FAboutForm->show();
    FAboutForm->raise();
    FAboutForm->activateWindow();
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
    if (LevelRises(ui->cmbLevel->currentIndex(), FBoard->Lines()))
        LevelUp();
    SpawnPiece();
    ChooseNextPiece();
}

// The score label shows this bonus from the next landing on.
void TfrmStakor::LevelUp() {
    ui->cmbLevel->setCurrentIndex(NextLevelIndex(ui->cmbLevel->currentIndex()));
    FScore = AddPoints(FScore, LevelUpBonus(FLevel));
    FLevel = NextLevel(FLevel);
    SetLevel(FLevel);
}

void TfrmStakor::ShowGameOver() {
    ui->Panel1->setEnabled(false);
    ui->Label3->adjustSize();
    ui->Panel2->setVisible(true);
    SetTimerEnabled(false);
    FBoard->GameOver();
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
