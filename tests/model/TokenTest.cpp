#include "model/uToken.h"

#include <gtest/gtest.h>

TEST(TokenTest, PlacesTriangle) {
    TToken token;
    token.Place(tsTriangle, 5, 0);
    const TToken::TCells expected{{{6, 1}, {5, 1}, {6, 0}, {7, 1}}};
    EXPECT_EQ(token.Cells(), expected);
}
