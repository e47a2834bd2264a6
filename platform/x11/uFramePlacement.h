#pragma once

class QPoint;
class QRect;
class QScreen;
class QSize;
class QWidget;

// The top-left corner of a window's outer rectangle, of this size, in an area.
using TPlaceInArea = QPoint (*)(QSize AOuter, const QRect& AArea);

// Places a top-level window, frame and title bar included, where APlace puts it in the free area
// of its screen, to the device pixel at any scale factor. Meant for the first show, before the
// window appears: the window manager is asked for the frame it will add, so the window opens in
// place. False where the window is not on X11, and nothing is done.
bool PlaceOnX11Screen(QWidget& AWindow, const QScreen& AScreen, TPlaceInArea APlace);
