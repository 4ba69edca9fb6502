// Scrambling of the settings member "config.ttt".
//
// The bytes of the stream are shifted by a keyed pseudo-random sequence that
// compiled publications depend on, so every detail is fixed:
//   Generator: a 32-bit state; Next(n) sets state := state * 0x08088405 + 1
//   (mod 2^32) and returns the upper 32 bits of the 64-bit product state * n
//   (so 0..n-1, and Next(0) = 0 while the state still advances).
//   Start: state := 0x05E31C07; a := Next(32); state := a + 0x2B6419E3.
//   Scrambling each byte b in order: v := b + Next(a); v > 255 -> v - 255.
//   Unscrambling each byte s in order: v := s - Next(a); v < 1 -> v + 255.
// Every byte value 1..255 comes back unchanged; a byte 0 comes back as 255.
// The generator is private to these routines.
#pragma once

#include "platform/core/stream.h"

// Scrambles the whole stream in place and leaves it positioned at 0.
void scrambleStream(TStream& stream);
// Restores the whole stream in place (the caller rewinds before reading).
void descrambleStream(TStream& stream);
