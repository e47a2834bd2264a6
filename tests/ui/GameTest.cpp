#include "ui/uGame.h"

#include <gtest/gtest.h>

TEST(GameTest, StartsWithTriangle) {
    TfrmStakor form;
    EXPECT_EQ(form.Board().Token().Cells()[0], (TBoardPoint{6, 1}));
}
