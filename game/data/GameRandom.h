// The game's own random numbers. Everything random in play draws here, never from the C
// runtime or the clock, so a replay seeded with the recorded seed plays back the same. Each
// thread has its own state: the stage set-up seeds the game thread's.
#pragma once
#include <cstdint>

void SeedGameRandom(uint32_t seed);
// The next number, 0 to 0x7FFF: state = state x 214013 + 2531011, then bits 16 to 30.
int  GameRandom();
// The seed of a new attempt at a stage: the clock's milliseconds, or what the source a test set
// gives (null sets the clock again), so that a test's play is the same on every run.
uint32_t NewAttemptSeed();
void SetAttemptSeedSource(uint32_t (*lpSource)());
