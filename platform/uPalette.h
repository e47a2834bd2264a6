#pragma once

// Gives every window and menu of the game the light palette of the style it runs with, whatever
// the desktop's palette or colour scheme: the forms were drawn for a light desktop, and their
// own blue and red cannot be read on a dark one. Needs the application object; the palette then
// holds through the desktop's theme changes.
void UseLightPalette();
