#pragma once

class QWidget;

// Places a top-level window in the middle of the screen it is on.
void CenterOnScreen(QWidget& AWindow);

// Makes the form fonts available: Tahoma from Debian's Wine fonts, which fontconfig does not
// scan, and a metric-compatible stand-in for Comic Sans MS.
void RegisterFormFonts();
