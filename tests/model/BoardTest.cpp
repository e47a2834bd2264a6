#include "model/uBoard.h"

#include <gtest/gtest.h>

TEST(BoardTest, ResetWallsAndFloor) {
    TBoard board;
    EXPECT_FALSE(board.IsFree({0, 5}));
    EXPECT_TRUE(board.IsFree({5, 5}));
}
