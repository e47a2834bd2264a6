#pragma once

// Has every item of the program's drop-down menus tell assistive technology the keys that run it:
// its shortcut, or else, alone, the letter that chooses it in its open menu. Qt's own items tell
// Alt with that letter, which does nothing. Call it before the menus are first read; calling it
// again does nothing more.
void TellMenuItemKeys();
