/*
 * Renders percussion from noise, sine tones and decaying levels. The snare, hat and crash draw on
 * bandNoise(), while the kick and sweep filter their own noise sample by sample. Sounds are mixed
 * in 32 bits, then pass through fadeEdges() and lastly normalize(), so the peak is measured on the
 * faded sound and only the final step narrows it to 16 bits. Noise seeds are fixed, so each sound
 * starts from the same seed on every render.
 */
#include "tools/composer/drums.h"

#include <algorithm>
#include <cstdlib>

#include "tools/common/fixed_math.h"
#include "tools/composer/synth_blocks.h"

namespace composer {
namespace {

int32_t samplesOf(int32_t ms) {
    // Rounds down: 3 ms gives 50178 / 1000 = 50 samples. The product fits in 32 bits up to about
    // 128 seconds.
    return kDrumRate * ms / 1000;
}

// Filtered noise that the output rate can carry: nothing above ~4.8 kHz.
std::vector<int32_t> bandNoise(uint32_t seed, int32_t count, int32_t highpassHz) {
    Noise noise(seed);
    std::vector<int32_t> raw(count);
    for (auto& v : raw) {
        v = noise.next();
    }
    std::vector<int32_t> out = lowpassFir(raw, 4600, kDrumRate);
    // Two stages in series cut the lows more steeply than one. Each needs its own object because a
    // filter carries state from sample to sample.
    OnePoleHighpass hp1(highpassHz, kDrumRate);
    OnePoleHighpass hp2(highpassHz, kDrumRate);
    for (auto& v : out) {
        v = hp2.process(hp1.process(v));
    }
    return out;
}

// Short linear fade so a sound never starts or stops on a step.
void fadeEdges(std::vector<int32_t>& s, int32_t inSamples, int32_t outSamples) {
    const auto n = static_cast<int32_t>(s.size());
    // With inSamples at 8 the factors run 0, 1/8, up to 7/8, so the first sample is silent. A
    // length of 0 skips the loop and with it the division, and the test against n covers sounds
    // shorter than the fade.
    for (int32_t i = 0; i < inSamples && i < n; ++i) {
        s[i] = static_cast<int32_t>(int64_t{s[i]} * i / inSamples);
    }
    for (int32_t i = 0; i < outSamples && i < n; ++i) {
        s[n - 1 - i] = static_cast<int32_t>(int64_t{s[n - 1 - i]} * i / outSamples);
    }
}

}  // namespace

std::vector<int16_t> normalize(const std::vector<int32_t>& in, int32_t peak) {
    // Starting from 1 avoids dividing by zero on silent or empty input.
    int64_t loudest = 1;
    for (int32_t v : in) {
        loudest = std::max<int64_t>(loudest, std::abs(v));
    }
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Widened first, since a 32-bit mix value times peak can pass 32 bits. With a loudest
        // sample of 60000 and a peak of 30000, each value is halved.
        out[i] = clampTo16(static_cast<int32_t>(int64_t{in[i]} * peak / loudest));
    }
    return out;
}

std::vector<int16_t> synthKick() {
    const int32_t count = samplesOf(380);
    std::vector<int32_t> out(count);
    Decay pitch(samplesOf(22));
    Decay body(samplesOf(75));
    Decay click(samplesOf(3));
    Noise noise(0x4B1C);
    OnePoleLowpass clickTone(2500, kDrumRate);
    uint32_t phase = 0;
    for (int32_t i = 0; i < count; ++i) {
        // 48 Hz at rest, starting some 140 Hz higher: the thump and its attack.
        const int64_t milliHz = 48000 + int64_t{140000} * pitch.value() / 32768;
        // Adding up a step per sample keeps the wave continuous while the pitch falls; computing
        // the phase from i and the current pitch would make it jump. Overflow of the 32-bit phase
        // is simply the start of the next turn.
        phase += phaseStep(milliHz, kDrumRate);
        const int32_t tone = table_sine_q15(phase) * body.value() / 32768;
        const int32_t tick = clickTone.process(noise.next()) * click.value() / 32768;
        out[i] = softClip(tone + tick / 3);
        pitch.step();
        body.step();
        click.step();
    }
    fadeEdges(out, 8, samplesOf(30));
    return normalize(out, 30000);
}

std::vector<int16_t> synthSnare() {
    const int32_t count = samplesOf(300);
    std::vector<int32_t> noise = bandNoise(0x5A4E, count, 900);
    std::vector<int32_t> out(count);
    Decay rattle(samplesOf(55));
    Decay skin(samplesOf(28));
    uint32_t low = 0;
    uint32_t high = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Frequencies are in thousandths of a hertz, so these are 185 Hz and 330 Hz. Each tone
        // needs its own running phase.
        low += phaseStep(185000, kDrumRate);
        high += phaseStep(330000, kDrumRate);
        // The two sines together can reach 32767 + 16383 = 49150, more than 16 bits hold, so the
        // mix stays 32-bit until normalize().
        const int32_t tone =
            (table_sine_q15(low) + table_sine_q15(high) / 2) * skin.value() / 32768;
        // Evaluated left to right: times 3, then halved, for a factor of 1.5. Written as (3 / 2)
        // it would be 1.
        out[i] = tone + noise[i] * 3 / 2 * rattle.value() / 32768;
        rattle.step();
        skin.step();
    }
    fadeEdges(out, 6, samplesOf(40));
    return normalize(out, 28000);
}

std::vector<int16_t> synthHat(int32_t halfLifeMs, int32_t lengthMs) {
    const int32_t count = samplesOf(lengthMs);
    std::vector<int32_t> out = bandNoise(0x4A7, count, 3200);
    Decay decay(samplesOf(halfLifeMs));
    for (auto& v : out) {
        v = v * decay.value() / 32768;
        decay.step();
    }
    // The fade-out takes a fifth of the sound: 24 ms of a 120 ms hat, 84 ms of a 420 ms one.
    fadeEdges(out, 4, samplesOf(lengthMs / 5));
    return normalize(out, 26000);
}

std::vector<int16_t> synthCrash() {
    const int32_t count = samplesOf(1600);
    std::vector<int32_t> out = bandNoise(0xC4A5, count, 1400);
    Decay decay(samplesOf(260));
    for (auto& v : out) {
        v = v * decay.value() / 32768;
        decay.step();
    }
    fadeEdges(out, samplesOf(3), samplesOf(300));
    return normalize(out, 26000);
}

std::vector<int16_t> synthSweep() {
    const int32_t count = samplesOf(2200);
    Noise noise(0x5EE9);
    std::vector<int32_t> raw(count);
    OnePoleLowpass a(200, kDrumRate);
    OnePoleLowpass b(200, kDrumRate);
    for (int32_t i = 0; i < count; ++i) {
        // The corner climbs from 200 Hz to 4 kHz while the level rises.
        const int32_t cutoff = 200 + static_cast<int32_t>(int64_t{3800} * i / count * i / count);
        // The climb is quadratic: half way through, the corner is 200 + 3800 / 4 = 1150 Hz. Both
        // filters are set before they process this sample, so they stay at the same corner.
        a.setCutoff(cutoff, kDrumRate);
        b.setCutoff(cutoff, kDrumRate);
        const int32_t level = static_cast<int32_t>(int64_t{32768} * i / count);
        raw[i] = static_cast<int32_t>(int64_t{b.process(a.process(noise.next()))} * level / 32768);
    }
    // The same 4600 Hz limit that bandNoise() applies, needed here because the sweep makes its own
    // noise.
    std::vector<int32_t> out = lowpassFir(raw, 4600, kDrumRate);
    fadeEdges(out, 16, samplesOf(60));
    return normalize(out, 24000);
}

}  // namespace composer
