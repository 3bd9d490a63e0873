#pragma once

#include <cstdint>

// Value noise on an integer lattice, smoothly interpolated: the grain of rock, cloud and water.
// Coordinates are in 1/256 pixel; `cell` is the lattice spacing in the same unit.
// Returns 0..65535.
int32_t value_noise(int32_t x256, int32_t y256, int32_t cell256, uint32_t seed);

// Several octaves of value noise, each half the size and half the weight of the one before.
// Returns 0..65535.
int32_t fractal_noise(int32_t x256, int32_t y256, int32_t cell256, int octaves, uint32_t seed);

// A one-dimensional fractal line (for ridges and shore lines): 0..65535 along x.
int32_t ridge_noise(int32_t x256, int32_t cell256, int octaves, uint32_t seed);
