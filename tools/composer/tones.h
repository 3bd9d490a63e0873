// Pitched sounds built by additive synthesis: every partial is placed below what the 11025 Hz
// output can carry for the highest note a sample is played at, so nothing folds back.
//
// A tonal sample holds `period` samples per cycle of its written pitch (a power of two), so
// loops of whole cycles join without a step. tonalTuning() gives the relative note and
// finetune that make the written note sound at its pitch. Higher octaves need fewer
// partials, so their samples use shorter periods: the same sample rate serves every octave.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/composer/xm_module.h"

namespace composer {

// Highest partial frequency any sample may hold, in Hz.
constexpr int32_t kTopPartialHz = 4800;

struct Tuning {
    int8_t relativeNote;
    int8_t finetune;
};
Tuning tonalTuning(int32_t period);

// Frequency in milliHz of note C in the given octave (C-4 is middle C).
int64_t octaveRootMilliHz(int octave);

// Number of harmonics that stay below kTopPartialHz up to the B of the given octave.
int32_t harmonicsForOctave(int octave, int32_t period);

// A fully looped sample of `cycles` cycles: detuned copies of one harmonic spectrum
// (voice detune in whole cycles per loop), e.g. a chorused pad or lead.
struct Spectrum {
    int32_t harmonics;
    // Amplitude of harmonic k (1-based), any scale.
    int32_t (*amplitude)(int32_t k);
    // Scattered start phases decorrelate the voices (pads); aligned ones start the sample at
    // zero, so an instrument that sounds at once does not click (lead).
    bool scatterPhases;
};
XmSample chorusLoop(const Spectrum& spectrum, int32_t period, int32_t cycles,
                    const std::vector<int32_t>& detunes, int32_t peak);

// A sawtooth pluck through a resonant lowpass whose corner falls from startHz to endHz.
// With sustain the last cycle is looped (bass); without, the level decays to silence.
struct PluckShape {
    int32_t startHz;
    int32_t endHz;
    int32_t sweepMs;
    int32_t resonanceQ8;  // filter Q in 1/256
    int32_t lengthMs;
    int32_t decayHalfLifeMs;  // 0: no level decay, last cycle looped
};
XmSample pluck(const PluckShape& shape, int octave, int32_t period, int32_t peak);

// A bell of partials at these ratios (in 1/100) of the fundamental, each with its own decay.
struct BellPartial {
    int32_t ratioCents;  // 100 = the fundamental
    int32_t level;
    int32_t halfLifeMs;
};
XmSample bell(const std::vector<BellPartial>& partials, int octave, int32_t period,
              int32_t lengthMs, int32_t peak);

}  // namespace composer
