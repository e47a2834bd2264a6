#pragma once

// The few run-time services the game takes from its platform.

// Opens /dev/null onto each of standard input, output and error that is closed. Called before
// anything else opens a descriptor: the next one opened would take the closed stream's number,
// and what is meant for the stream, such as a warning of Qt's, would be written into it.
void OpenClosedStandardStreams();
// Seeds the generator behind Random; called once at program start.
void Randomize();
// A whole number from 0 to ARange - 1, evenly spread; 0 when ARange is not positive.
int Random(int ARange);
// Blocks the calling thread.
void Sleep(int AMilliseconds);
