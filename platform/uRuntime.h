#pragma once

// The few run-time services the game takes from its platform.

// Seeds the generator behind Random; called once at program start.
void Randomize();
// A whole number from 0 to ARange - 1, evenly spread; 0 when ARange is not positive.
int Random(int ARange);
// Blocks the calling thread.
void Sleep(int AMilliseconds);
