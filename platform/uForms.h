#pragma once

class QWidget;

// Places a top-level window, frame and title bar included, in the middle of the screen it is
// on; a window larger than the screen's free area keeps its top-left corner, title bar and
// menu bar inside it. Meant for the first show, before the window appears: on X11 the window
// manager is asked for the frame it will add, so the window opens in place, to the device pixel
// at any scale factor.
void CenterOnScreen(QWidget& AWindow);

// Gives the focus to the first control in the window's tab order that can take it now.
void FocusFirstTabStop(QWidget& AWindow);

// Makes the form fonts available: Tahoma from Debian's Wine fonts, which fontconfig does not
// scan, and a metric-compatible stand-in for Comic Sans MS.
void RegisterFormFonts();
