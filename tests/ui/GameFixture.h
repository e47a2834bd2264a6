#pragma once

#include "PlayfieldGeometry.h"
#include "QtPrinters.h"
#include "WindowKit.h"
#include "uBoard.h"
#include "uGame.h"
#include "uImage.h"
#include "uPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <vector>

inline void PrintTo(const TBoardPoint& APoint, std::ostream* AStream) {
    *AStream << "(" << APoint.X << ", " << APoint.Y << ")";
}

// A main window whose random draws come from a script and whose sleeps are only recorded.
class GameFixture : public testing::Test {
protected:
    GameFixture() {
        Form.SetRandom([this](int ARange) {
            Ranges.push_back(ARange);
            if (Draws.empty())
                return static_cast<int>(Fallback);
            const int draw = Draws.front();
            Draws.pop_front();
            return draw;
        });
        Form.SetSleep([this](int AMilliseconds) { Sleeps.push_back(AMilliseconds); });
    }

    template <typename T> T* Find(const char* AName) {
        T* child = Form.findChild<T*>(QLatin1String(AName));
        EXPECT_NE(child, nullptr) << AName;
        return child;
    }
    QAction* Action(const char* AName) { return Find<QAction>(AName); }
    QLabel* Label(const char* AName) { return Find<QLabel>(AName); }
    QPushButton* Button(const char* AName) { return Find<QPushButton>(AName); }
    QComboBox* Combo(const char* AName) { return Find<QComboBox>(AName); }
    QTimer* Timer() { return Find<QTimer>("dropPieceTimer"); }
    QString Caption(const char* ALabel) { return Label(ALabel)->text(); }
    const TToken::TCells& Piece() { return Form.Board().Token().Cells(); }
    static TToken::TCells Placed(TTokenShape AShape, int AColumn, int ARow) {
        TToken token;
        token.Place(AShape, AColumn, ARow);
        return token.Cells();
    }

    // Begins a game whose pieces have these shapes; the first one is played twice, as the game
    // places the selected shape again at the first landing before it draws a new one.
    void BeginGame(TTokenShape AFirst, std::vector<TTokenShape> ADrawn = {}) {
        Combo("cmbPieces")->setCurrentIndex(AFirst);
        Draw(ADrawn);
        Form.acBeginGameExecute();
    }
    void Draw(const std::vector<TTokenShape>& AShapes) {
        for (const TTokenShape shape : AShapes)
            Draws.push_back(shape);
    }

    // Shifts the piece by whole columns, then drops it.
    void DropAt(int AColumns) {
        for (; AColumns < 0; ++AColumns)
            Form.acLeftExecute();
        for (; AColumns > 0; --AColumns)
            Form.acRigthExecute();
        Form.acDownExecute();
    }
    // A vertical Long dropped into a column of the playfield.
    void DropLongInColumn(int AColumn) { DropAt(AColumn - 5); }
    // Four vertical Longs per column fill columns 1..10 up to a four-line clear.
    void ClearFourLines() {
        for (int column = 1; column <= 10; ++column)
            DropLongInColumn(column);
    }

    TfrmStakor Form;
    std::deque<int> Draws;
    // Drawn once the scripted draws run out.
    TTokenShape Fallback = tsTriangle;
    std::vector<int> Ranges;
    std::vector<int> Sleeps;
};
