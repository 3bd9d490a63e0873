#pragma once

#include <cstdint>

// Integer maths for the tools: the pictures and the module are made without floating point, so
// the files come out byte for byte the same on every machine.

// Largest r with r * r <= v.
uint32_t isqrt(uint64_t v);

// Smooth 0..65536 ease (3t^2 - 2t^3) of t in 0..65536.
int32_t smoothstep16(int32_t t);

// Where v lies between lo and hi, as 0..65536, clamped.
int32_t ramp16(int32_t v, int32_t lo, int32_t hi);

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t hash2(int32_t x, int32_t y, uint32_t seed);

// Two sines, because the committed data was made with both: the pictures with the first, the
// module with the second. Either one in the other's place changes bytes of the committed files
// (the title picture's ring, the module's synthesised samples), so both stay.
//
// Bhaskara's rational approximation, within 0.0017 of the true sine: sine and cosine of an
// angle in 1/65536 turns as 16.16 fixed point (-65536..65536). Table-free; the pictures use it
// for one fixed angle.
int32_t bhaskara_sin16(int32_t turn16);
int32_t bhaskara_cos16(int32_t turn16);

// A 4096-step table built from the Taylor series, read with linear interpolation: sin(phase)
// scaled to +-32767, within 1.5 of that scale, where a full turn of phase is 2^32. The
// synthesisers play it sample by sample.
int32_t table_sine_q15(uint32_t phase);
