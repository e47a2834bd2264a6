#pragma once

class QWidget;

// Places a top-level window, frame and title bar included, in the middle of the screen it is
// on. Meant for the first show, before the window appears: on X11 the window manager is asked
// for the frame it will add, so the window opens in place.
void CenterOnScreen(QWidget& AWindow);

// Makes the form fonts available: Tahoma from Debian's Wine fonts, which fontconfig does not
// scan, and a metric-compatible stand-in for Comic Sans MS.
void RegisterFormFonts();
