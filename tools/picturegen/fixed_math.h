#pragma once

#include <cstdint>

// Integer helpers: every picture is drawn without floating point, so the files come out
// byte for byte the same on every machine.

// Largest r with r * r <= v.
uint32_t isqrt(uint64_t v);

// Smooth 0..65536 ease (3t^2 - 2t^3) of t in 0..65536.
int32_t smoothstep16(int32_t t);

// Where v lies between lo and hi, as 0..65536, clamped.
int32_t ramp16(int32_t v, int32_t lo, int32_t hi);

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t hash2(int32_t x, int32_t y, uint32_t seed);

// Sine and cosine of an angle in 1/65536 turns, as 16.16 fixed point (-65536..65536), from a
// table-free polynomial so no library call decides any pixel.
int32_t sin16(int32_t turn16);
int32_t cos16(int32_t turn16);
