// Benchmarks of painting and play through the real main window, each beside the floor it is
// compared with. Run on a real platform (bench/run.sh uses xcb on Xvfb): offscreen flushes
// nothing.
#include "uBoard.h"
#include "uForms.h"
#include "uGame.h"
#include "uImage.h"
#include "uRuntime.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// The short benchmarks run several times over, and report the median among the aggregates.
void Repeated(benchmark::internal::Benchmark* ABenchmark) {
    ABenchmark->Repetitions(15)->ReportAggregatesOnly(true);
}

double Milliseconds(TClock::duration ADuration) {
    return std::chrono::duration<double, std::milli>(ADuration).count();
}

double Mean(const std::vector<double>& AValues) {
    return std::accumulate(AValues.begin(), AValues.end(), 0.0) /
           static_cast<double>(AValues.size());
}

// Keeps the operations a drawing makes, to replay them onto a QPainter.
class TRecordingCanvas final : public TCanvas {
public:
    struct TOperation {
        bool Line;
        QRect Rect;
        QLine Segment;
        TPen Pen;
        TBrush Brush;
    };

    std::vector<TOperation> Operations;

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom) override {
        Operations.push_back(
            {false, QRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1), {}, Pen, Brush});
    }
    void MoveTo(int AX, int AY) override { FPenPos = QPoint(AX, AY); }
    // QPainter's lines include their end point, the canvas's do not.
    void LineTo(int AX, int AY) override {
        const QPoint end(AX, AY);
        const QPoint delta = end - FPenPos;
        const QPoint last =
            end - QPoint((delta.x() > 0) - (delta.x() < 0), (delta.y() > 0) - (delta.y() < 0));
        Operations.push_back({true, {}, QLine(FPenPos, last), Pen, Brush});
        FPenPos = end;
    }

private:
    QPoint FPenPos;
};

QColor ToQColor(TColor AColor) {
    return QColor(static_cast<int>(AColor & 0xFF), static_cast<int>(AColor >> 8 & 0xFF),
                  static_cast<int>(AColor >> 16 & 0xFF));
}

// A board of 310 x 408 pixels with columns 1 to 9 of rows 8 to 23 filled and the piece at the
// top: the picture of a game well under way.
std::unique_ptr<TBoard> FilledBoard() {
    auto board = std::make_unique<TBoard>();
    board->SetSize(310, 408);
    for (int column = 1; column <= 9; ++column)
        for (int top = 20; top >= 8; top -= 4) {
            board->Token().Place(tsLong, column, top);
            board->Land();
        }
    board->Token().Place(tsTriangle, 5, 0);
    return board;
}

// The main window, shown and on screen, shared by the benchmarks; main() ends it before the
// application.
std::unique_ptr<TfrmStakor> GWindow;

void ShowOnScreen(QWidget& AWindow) {
    AWindow.show();
    if (!QTest::qWaitForWindowExposed(&AWindow))
        qFatal("A window never came on screen");
    QCoreApplication::processEvents();
}

TfrmStakor& Window() {
    if (!GWindow) {
        GWindow = std::make_unique<TfrmStakor>();
        ShowOnScreen(*GWindow);
    }
    return *GWindow;
}

TImage& Playfield() {
    return *Window().findChild<TImage*>(QStringLiteral("Image1"));
}

QTimer& DropTimer() {
    return *Window().findChild<QTimer*>(QStringLiteral("dropPieceTimer"));
}

// The filled board's drawing as QPainter's plain calls: the same rectangles and dotted lines,
// with none of the board's own work.
void PaintFilledBoard(QPainter& APainter) {
    static const std::vector<TRecordingCanvas::TOperation> operations = [] {
        TRecordingCanvas recording;
        FilledBoard()->Draw(recording);
        return recording.Operations;
    }();
    for (const TRecordingCanvas::TOperation& operation : operations) {
        APainter.setPen(QPen(ToQColor(operation.Pen.Color), 1,
                             operation.Pen.Style == psDot ? Qt::DotLine : Qt::SolidLine));
        if (operation.Line) {
            APainter.drawLine(operation.Segment);
        } else {
            APainter.setBrush(ToQColor(operation.Brush.Color));
            APainter.drawRect(operation.Rect);
        }
    }
}

// The playfield as a Qt developer would write it: QPainter in paintEvent.
class TPainterPlayfield final : public QWidget {
public:
    TPainterPlayfield() {
        // Every pixel is painted, so Qt need not clear the background first; TImage says the same.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(310, 408);
    }

protected:
    void paintEvent(QPaintEvent* /*AEvent*/) override {
        QPainter painter(this);
        PaintFilledBoard(painter);
    }
};

// Shown beside the main window, not over it, so that the X server shows all of both.
std::unique_ptr<TPainterPlayfield> GPainterPlayfield;

TPainterPlayfield& PainterPlayfield() {
    if (!GPainterPlayfield) {
        GPainterPlayfield = std::make_unique<TPainterPlayfield>();
        GPainterPlayfield->move(0, 0);
        ShowOnScreen(*GPainterPlayfield);
    }
    return *GPainterPlayfield;
}

// The painting floor: the drawing alone, onto a QImage.
void BM_PaintFloor(benchmark::State& AState) {
    QImage image(310, 408, QImage::Format_RGB32);
    for (auto _ : AState) {
        QPainter painter(&image);
        PaintFilledBoard(painter);
    }
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// A full playfield repaint: the board's Draw onto the window's image, then Refresh.
void BM_PlayfieldRepaint(benchmark::State& AState) {
    const std::unique_ptr<TBoard> board = FilledBoard();
    TImage& image = Playfield();
    for (auto _ : AState) {
        board->Draw(image.Canvas());
        image.Refresh();
    }
}
BENCHMARK(BM_PlayfieldRepaint)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// CPU time of the calling thread: the game's own work, without the X server's.
std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

double Microseconds(std::chrono::nanoseconds ADuration) {
    return std::chrono::duration<double, std::micro>(ADuration).count();
}

double Median(std::vector<double> AValues) {
    const auto middle = AValues.begin() + static_cast<std::ptrdiff_t>(AValues.size() / 2);
    std::nth_element(AValues.begin(), middle, AValues.end());
    return *middle;
}

// Wall and CPU microseconds of each repaint in runs of them, back to back as in the loops above.
struct TRepaintTimes {
    std::vector<double> Wall;
    std::vector<double> Cpu;

    template <typename TRepaint> void Run(int ACount, TRepaint ARepaint) {
        ARepaint(); // untimed: the first of a run waits for no earlier picture
        for (int repaint = 0; repaint < ACount; ++repaint) {
            const TClock::time_point wallStart = TClock::now();
            const std::chrono::nanoseconds cpuStart = ThreadCpuTime();
            ARepaint();
            Cpu.push_back(Microseconds(ThreadCpuTime() - cpuStart));
            Wall.push_back(Microseconds(TClock::now() - wallStart));
        }
    }
};

// The repaint floor: the same picture painted by QPainter in paintEvent and put on screen by
// repaint(). Short runs of it take turns with runs of the game's full repaint, so that the
// machine's changing load weighs on both alike.
void BM_RepaintFloor(benchmark::State& AState) {
    constexpr int Rounds = 40;
    constexpr int RunLength = 25;
    const std::unique_ptr<TBoard> board = FilledBoard();
    TImage& image = Playfield();
    TPainterPlayfield& floor = PainterPlayfield();
    TRepaintTimes floorTimes;
    TRepaintTimes gameTimes;
    for (auto _ : AState)
        for (int round = 0; round < Rounds; ++round) {
            floorTimes.Run(RunLength, [&floor] { floor.repaint(); });
            gameTimes.Run(RunLength, [&board, &image] {
                board->Draw(image.Canvas());
                image.Refresh();
            });
        }
    AState.counters["floor_us"] = Median(floorTimes.Wall);
    AState.counters["floor_cpu_us"] = Median(floorTimes.Cpu);
    AState.counters["game_us"] = Median(gameTimes.Wall);
    AState.counters["game_cpu_us"] = Median(gameTimes.Cpu);
}
BENCHMARK(BM_RepaintFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// The two halves of the repaint, to see where its time goes.
void BM_PlayfieldDrawOnly(benchmark::State& AState) {
    const std::unique_ptr<TBoard> board = FilledBoard();
    TImage& image = Playfield();
    for (auto _ : AState)
        board->Draw(image.Canvas());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PlayfieldDrawOnly)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_RefreshOnly(benchmark::State& AState) {
    TImage& image = Playfield();
    for (auto _ : AState)
        image.Refresh();
}
BENCHMARK(BM_RefreshOnly)->Unit(benchmark::kMicrosecond)->Apply(Repeated);
// What any repaint costs, whatever its size: the paint, the flush and the wait for the server.
void BM_RepaintOnePixel(benchmark::State& AState) {
    TImage& image = Playfield();
    for (auto _ : AState)
        image.repaint(0, 0, 1, 1);
}
BENCHMARK(BM_RepaintOnePixel)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// Whether the piece would land at the next tick rather than fall.
bool PieceRests(const TfrmStakor& AWindow) {
    const TBoard& board = AWindow.Board();
    const TToken::TCells& cells = board.Token().Cells();
    return std::any_of(cells.begin(), cells.end(), [&board](const TBoardPoint& ACell) {
        return !board.IsFree(TBoardPoint{ACell.X, ACell.Y + 1});
    });
}

// A tick that moves the piece one row down: model and repaint. Landings run untimed.
void BM_DropTick(benchmark::State& AState) {
    TfrmStakor& window = Window();
    window.SetSleep([](int /*AMilliseconds*/) {});
    window.acBeginGameExecute();
    DropTimer().stop();
    for (auto _ : AState) {
        if (PieceRests(window)) {
            AState.PauseTiming();
            window.dropPieceTimerTimer();
            if (window.Board().State() == bsGameOver)
                window.acBeginGameExecute();
            DropTimer().stop();
            AState.ResumeTiming();
        }
        window.dropPieceTimerTimer();
    }
}
BENCHMARK(BM_DropTick)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// Builds rows 20 to 23 full but for column 10 (eight squares and a long piece in column 9),
// then brings a long piece down column 10 until it rests on the floor.
void PrepareFourLines(TfrmStakor& AWindow) {
    // The first shape is played twice, then each landing draws the next one.
    std::vector<int> draws{tsSquare, tsSquare, tsSquare, tsSquare,
                           tsSquare, tsSquare, tsLong,   tsLong};
    std::size_t drawn = 0;
    AWindow.SetRandom([draws, drawn](int /*ARange*/) mutable {
        return drawn < draws.size() ? draws[drawn++] : static_cast<int>(tsSquare);
    });
    AWindow.findChild<QComboBox*>(QStringLiteral("cmbPieces"))->setCurrentIndex(tsSquare);
    AWindow.acBeginGameExecute();
    for (const int shift : {-4, -2, 0, 2, -4, -2, 0, 2, 4}) {
        for (int step = 0; step < std::abs(shift); ++step)
            shift < 0 ? AWindow.acLeftExecute() : AWindow.acRigthExecute();
        AWindow.acDownExecute();
    }
    for (int step = 0; step < 5; ++step)
        AWindow.acRigthExecute();
    while (!PieceRests(AWindow))
        AWindow.dropPieceTimerTimer();
    DropTimer().stop();
}

// The tick that lands a long piece and removes four rows: model, labels, next piece, repaint.
void BM_FourLineLanding(benchmark::State& AState) {
    TfrmStakor& window = Window();
    window.SetSleep([](int /*AMilliseconds*/) {});
    for (auto _ : AState) {
        AState.PauseTiming();
        PrepareFourLines(window);
        AState.ResumeTiming();
        window.dropPieceTimerTimer();
        AState.PauseTiming();
        if (window.Board().LastLines() != 4)
            AState.SkipWithError("the landing did not remove four rows");
        AState.ResumeTiming();
    }
    window.SetRandom(Random);
}
BENCHMARK(BM_FourLineLanding)->Unit(benchmark::kMicrosecond)->Iterations(20)->Apply(Repeated);

// Stamps the steady clock when an object receives an event of one type, before it is handled.
class TEventClock : public QObject {
public:
    TEventClock(QObject& AWatched, QEvent::Type AType)
        : FType(AType) {
        AWatched.installEventFilter(this);
    }
    std::vector<TClock::time_point> Stamps;

protected:
    bool eventFilter(QObject* /*AWatched*/, QEvent* AEvent) override {
        if (AEvent->type() == FType)
            Stamps.push_back(TClock::now());
        return false;
    }

private:
    QEvent::Type FType;
};

// Drop-timer ticks in the running event loop, while the game plays on. Each tick is measured
// against its place in the timer's schedule (start + n x interval: how late it comes) and
// against the tick before it (the period the player sees).
void BM_DropTimerAccuracy(benchmark::State& AState) {
    constexpr std::size_t Ticks = 20;
    const std::chrono::milliseconds interval(AState.range(0));
    TfrmStakor& window = Window();
    window.SetSleep(Sleep);
    QTimer& timer = DropTimer();
    std::vector<double> lateness;
    std::vector<double> periodErrors;
    for (auto _ : AState) {
        TEventClock ticks(timer, QEvent::Timer);
        QEventLoop loop;
        const QMetaObject::Connection counting = QObject::connect(&timer, &QTimer::timeout, [&] {
            if (ticks.Stamps.size() >= Ticks)
                loop.quit();
        });
        window.acBeginGameExecute();
        timer.setInterval(interval);
        const TClock::time_point start = TClock::now();
        timer.start();
        loop.exec();
        timer.stop();
        QObject::disconnect(counting);

        TClock::time_point previous = start;
        for (std::size_t tick = 0; tick < Ticks; ++tick) {
            const TClock::time_point stamp = ticks.Stamps[tick];
            lateness.push_back(Milliseconds(stamp - start - interval * static_cast<int>(tick + 1)));
            periodErrors.push_back(std::abs(Milliseconds(stamp - previous - interval)));
            previous = stamp;
        }
    }
    AState.counters["late_mean_ms"] = Mean(lateness);
    AState.counters["late_max_ms"] = *std::max_element(lateness.begin(), lateness.end());
    AState.counters["period_error_mean_ms"] = Mean(periodErrors);
    AState.counters["period_error_max_ms"] =
        *std::max_element(periodErrors.begin(), periodErrors.end());
}
BENCHMARK(BM_DropTimerAccuracy)->Arg(750)->Arg(175)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hard drop with the real Sleep: the time from one row on screen to the next.
void BM_HardDropRowPeriod(benchmark::State& AState) {
    TfrmStakor& window = Window();
    window.SetSleep(Sleep);
    std::vector<double> periods;
    for (auto _ : AState) {
        window.acBeginGameExecute();
        TEventClock paints(Playfield(), QEvent::Paint);
        window.acDownExecute();
        DropTimer().stop();
        for (std::size_t row = 1; row < paints.Stamps.size(); ++row)
            periods.push_back(Milliseconds(paints.Stamps[row] - paints.Stamps[row - 1]));
    }
    std::sort(periods.begin(), periods.end());
    AState.counters["rows"] = static_cast<double>(periods.size());
    AState.counters["mean_period_ms"] = Mean(periods);
    AState.counters["min_period_ms"] = periods.front();
    AState.counters["median_period_ms"] = periods[periods.size() / 2];
    AState.counters["max_period_ms"] = periods.back();
}
BENCHMARK(BM_HardDropRowPeriod)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    RegisterFormFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("qt_version", qVersion());
    benchmark::AddCustomContext("qt_platform", QGuiApplication::platformName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GPainterPlayfield.reset();
    GWindow.reset();
    return 0;
}
