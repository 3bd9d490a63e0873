/*
 * Builds pitched samples by adding sine partials into an integer mix, using 32-bit phases that
 * wrap once per turn. The period, a power of two, ties the steps together: it sets the playing
 * rate, the phase step, the harmonic limit and the tuning stored with the sample. chorusLoop loops
 * its whole length, pluck either decays or loops its last cycle, and bell decays without a loop.
 * Each passes its finished mix and the wanted peak to normalize.
 */
#include "tools/composer/tones.h"

#include <algorithm>
#include <bit>

#include "tools/common/fixed_math.h"
#include "tools/composer/drums.h"
#include "tools/composer/synth_blocks.h"

namespace composer {
namespace {

// Rate, in milliHz, at which written note C of `octave` plays a tonal sample.
int64_t playRateMilliHz(int octave, int32_t period) {
    // A cycle holds period samples, so C-4 with period 32 plays at 261626 * 32 = 8372032 milliHz,
    // about 8372 Hz.
    return octaveRootMilliHz(octave) * period;
}

// Magnitude (Q15) of a two-pole resonant lowpass with corner fc at frequency f.
int32_t lowpassGain(int64_t fMilliHz, int64_t fcMilliHz, int32_t resonanceQ8) {
    // The corner and resonanceQ8 are divisors and must not be zero. At the corner r is 4096 and
    // oneMinus 0, so damping alone sets the gain: with resonanceQ8 = 512, damping is 2048, denom
    // 1024, magnitude 2048 and the result 65536, a boost of two.
    const int64_t r = (fMilliHz << 12) / fcMilliHz;  // Q12 ratio
    const int64_t r2 = (r * r) >> 12;
    const int64_t oneMinus = (int64_t{1} << 12) - r2;
    const int64_t damping = (r << 8) / resonanceQ8;  // r / Q in Q12
    const int64_t denom = ((oneMinus * oneMinus) >> 12) + ((damping * damping) >> 12);  // Q12
    const int64_t magnitude = isqrt(static_cast<uint64_t>(denom) << 12);                // Q12
    // The floor of 1 prevents a division by zero at a sharp peak; the cap limits the boost to four
    // times.
    return static_cast<int32_t>(
        std::min<int64_t>((int64_t{32768} << 12) / std::max<int64_t>(magnitude, 1), 32768 * 4));
}

}  // namespace

// Counting trailing zeros gives the logarithm only for a power of two. Period 64 gives
// relativeNote 12, because twice the samples per cycle must play twice as fast.
Tuning tonalTuning(int32_t period) {
    // A 32-sample cycle played at 8363 Hz sounds 1.9 cents below middle C: finetune +2.
    const int octaves = std::countr_zero(static_cast<uint32_t>(period)) - 5;
    return Tuning{static_cast<int8_t>(12 * octaves), 2};
}

int64_t octaveRootMilliHz(int octave) {
    constexpr int64_t kMiddleC = 261626;
    return octave >= 4 ? kMiddleC << (octave - 4) : kMiddleC >> (4 - octave);
}

int32_t harmonicsForOctave(int octave, int32_t period) {
    // B is 1.888 times the octave's C.
    const int64_t topMilliHz = octaveRootMilliHz(octave) * 1888 / 1000;
    const auto fit = static_cast<int32_t>(int64_t{kTopPartialHz} * 1000 / topMilliHz);
    // Octave 4 has room for 9 harmonics. The upper bound keeps partials below half the sample rate
    // (31 for period 64), the lower one keeps the fundamental; period must be at least 4 or the
    // bounds cross.
    return std::clamp(fit, 1, period / 2 - 1);
}

XmSample chorusLoop(const Spectrum& spectrum, int32_t period, int32_t cycles,
                    const std::vector<int32_t>& detunes, int32_t peak) {
    const int32_t length = period * cycles;
    // 1 << shift is one cycle per loop, provided length is a power of two. With 32 * 8 = 256
    // samples shift is 24, and a voice detuned by 1 makes 9 cycles where the undetuned one makes
    // 8.
    const int shift = 32 - std::countr_zero(static_cast<uint32_t>(length));
    std::vector<int32_t> mix(length, 0);
    for (int32_t voice : detunes) {
        const auto voiceCycles = static_cast<uint32_t>(cycles + voice);
        for (int32_t k = 1; k <= spectrum.harmonics; ++k) {
            const int32_t amp = spectrum.amplitude(k);
            // Whole cycles per loop for every partial, so the loop joins seamlessly.
            const uint32_t stepPerSample = (voiceCycles * static_cast<uint32_t>(k)) << shift;
            uint32_t phase =
                spectrum.scatterPhases ? 0x9E3779B9u * static_cast<uint32_t>(k + 7 * voice) : 0;
            for (int32_t i = 0; i < length; ++i) {
                mix[i] += table_sine_q15(phase) * amp / 256;
                phase += stepPerSample;
            }
        }
    }
    const Tuning tuning = tonalTuning(period);
    XmSample s;
    s.data = normalize(mix, peak);
    s.loop = LoopKind::kForward;
    s.loopStart = 0;
    s.loopLength = static_cast<uint32_t>(length);
    s.relativeNote = tuning.relativeNote;
    s.finetune = tuning.finetune;
    return s;
}

XmSample pluck(const PluckShape& shape, int octave, int32_t period, int32_t peak) {
    const int64_t rate = playRateMilliHz(octave, period) / 1000;
    // Rounded down to whole cycles so that the last period samples can form a loop: 4186 samples
    // at period 32 become 4160.
    const auto length = static_cast<int32_t>(rate * shape.lengthMs / 1000 / period * period);
    const auto sweepEnd = static_cast<int32_t>(rate * shape.sweepMs / 1000);
    const int32_t harmonics = harmonicsForOctave(octave, period);
    const int64_t f0 = octaveRootMilliHz(octave);
    const int shift = 32 - std::countr_zero(static_cast<uint32_t>(period));
    const bool sustained = shape.decayHalfLifeMs == 0;

    std::vector<int32_t> mix(length, 0);
    // The corner moves along a squared curve from start to end, then stays.
    std::vector<int64_t> cornerAt(length);
    for (int32_t i = 0; i < length; ++i) {
        const int64_t left = std::max<int64_t>(sweepEnd - i, 0);
        // sweepEnd must be at least 1, as its square is the divisor. Halfway through the sweep
        // fall is 1024, so a corner going from 3000 to 400 Hz is already at 1050.
        const int64_t fall = left * left * 4096 / (int64_t{sweepEnd} * sweepEnd);  // Q12
        cornerAt[i] = (shape.endHz + ((shape.startHz - shape.endHz) * fall >> 12)) * int64_t{1000};
    }
    for (int32_t k = 1; k <= harmonics; ++k) {
        const uint32_t step = static_cast<uint32_t>(k) << shift;
        // Odd harmonics start half a turn on: the saw then starts mid-ramp at zero, not on
        // its jump, so a note begins without a click.
        uint32_t phase = k % 2 == 1 ? 0x80000000u : 0;
        int64_t lastCorner = -1;
        int32_t gain = 0;
        for (int32_t i = 0; i < length; ++i) {
            // The gain is worked out again only when the corner moves, which spares a square root
            // per sample once the sweep has ended.
            if (cornerAt[i] != lastCorner) {
                lastCorner = cornerAt[i];
                gain = lowpassGain(f0 * k, lastCorner, shape.resonanceQ8);
            }
            // Sawtooth: harmonic k at 1/k.
            mix[i] += static_cast<int32_t>(int64_t{table_sine_q15(phase)} * gain / (32768 * k));
            phase += step;
        }
    }
    if (!sustained) {
        Decay decay(static_cast<int32_t>(rate * shape.decayHalfLifeMs / 1000));
        for (int32_t i = 0; i < length; ++i) {
            mix[i] = static_cast<int32_t>(int64_t{mix[i]} * decay.value() / 32768);
            decay.step();
        }
        // Halving alone does not bring the level to zero, so the last four cycles (or the whole of
        // a shorter sample) also fade linearly, ending on an exact 0.
        const int32_t tail = std::min(length, period * 4);
        for (int32_t i = 0; i < tail; ++i) {
            mix[length - 1 - i] = static_cast<int32_t>(int64_t{mix[length - 1 - i]} * i / tail);
        }
    }
    const Tuning tuning = tonalTuning(period);
    XmSample s;
    s.data = normalize(mix, peak);
    s.relativeNote = tuning.relativeNote;
    s.finetune = tuning.finetune;
    if (sustained) {
        s.loop = LoopKind::kForward;
        // The loop repeats cleanly when the sweep has ended before this last cycle; otherwise the
        // timbre would jump at each pass.
        s.loopStart = static_cast<uint32_t>(length - period);
        s.loopLength = static_cast<uint32_t>(period);
    }
    return s;
}

XmSample bell(const std::vector<BellPartial>& partials, int octave, int32_t period,
              int32_t lengthMs, int32_t peak) {
    const int64_t rate = playRateMilliHz(octave, period) / 1000;
    const auto length = static_cast<int32_t>(rate * lengthMs / 1000);
    const int64_t topMilliHz = octaveRootMilliHz(octave) * 1888 / 1000;
    const int shift = 32 - std::countr_zero(static_cast<uint32_t>(period));
    std::vector<int32_t> mix(length, 0);
    for (const BellPartial& p : partials) {
        // Tested at the octave's B, the highest note played: in octave 5 a ratio of 276 reaches
        // about 2727 Hz and stays, while 540 would reach 5335 Hz and is dropped.
        if (topMilliHz * p.ratioCents / 100 > int64_t{kTopPartialHz} * 1000) {
            continue;
        }
        const auto step = static_cast<uint32_t>((uint64_t{1} << shift) * p.ratioCents / 100);
        Decay decay(static_cast<int32_t>(rate * p.halfLifeMs / 1000));
        uint32_t phase = 0;
        for (int32_t i = 0; i < length; ++i) {
            mix[i] += static_cast<int32_t>(int64_t{table_sine_q15(phase)} * p.level / 256 *
                                           decay.value() / 32768);
            phase += step;
            decay.step();
        }
    }
    // A few samples of attack and a fade at the end keep both edges free of clicks.
    for (int32_t i = 0; i < 16 && i < length; ++i) {
        mix[i] = mix[i] * i / 16;
    }
    // Below 8 samples tail is 0 and the loop, with its division, does not run.
    const int32_t tail = length / 8;
    for (int32_t i = 0; i < tail; ++i) {
        mix[length - 1 - i] = static_cast<int32_t>(int64_t{mix[length - 1 - i]} * i / tail);
    }
    const Tuning tuning = tonalTuning(period);
    XmSample s;
    s.data = normalize(mix, peak);
    s.relativeNote = tuning.relativeNote;
    s.finetune = tuning.finetune;
    return s;
}

}  // namespace composer
