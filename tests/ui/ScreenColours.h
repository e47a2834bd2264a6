#pragma once

#include <QtGlobal>

// The game's colours as the screen shows them, 0xRRGGBB.
constexpr qint64 Background = 0xC7E0F3;
constexpr qint64 Cell = 0x59DBE6;
constexpr qint64 GridLine = 0x1F15D0;
constexpr qint64 Floor = 0xDDDDDD;
constexpr qint64 Black = 0x000000;
