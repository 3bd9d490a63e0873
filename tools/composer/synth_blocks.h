// Integer building blocks for the synthesisers: phase steps, noise, decay and simple filters.
// Everything is integer arithmetic so that the module comes out byte for byte the same on
// every machine; the sine they play is table_sine_q15 in tools/common/fixed_math.h.
#pragma once

#include <cstdint>
#include <vector>

namespace composer {

// Phase increment per sample (a full turn is 2^32) for a tone of milliHz at the given sample rate.
uint32_t phaseStep(int64_t milliHz, int32_t sampleRate);

// Deterministic white noise in -32768..32767 from a 32-bit linear congruential generator.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    int32_t next();

  private:
    uint32_t state_;
};

// Exponential decay that halves every halfLifeSamples samples; value() starts at 1 << 30.
class Decay {
  public:
    explicit Decay(int32_t halfLifeSamples);
    int32_t value() const { return static_cast<int32_t>(level_ >> 15); }  // 0..32768
    void step() { level_ = (level_ * factor_) >> 30; }

  private:
    int64_t level_ = int64_t{1} << 30;
    int64_t factor_;
};

// One-pole filter coefficient (Q16) for a corner at cutoffHz.
int32_t onePoleCoefficient(int32_t cutoffHz, int32_t sampleRate);

class OnePoleLowpass {
  public:
    OnePoleLowpass(int32_t cutoffHz, int32_t sampleRate)
        : a_(onePoleCoefficient(cutoffHz, sampleRate)) {}
    void setCutoff(int32_t cutoffHz, int32_t sampleRate) {
        a_ = onePoleCoefficient(cutoffHz, sampleRate);
    }
    int32_t process(int32_t x) {
        y_ += (static_cast<int64_t>(a_) * (x - y_)) >> 16;
        return y_;
    }

  private:
    int32_t a_;
    int32_t y_ = 0;
};

class OnePoleHighpass {
  public:
    OnePoleHighpass(int32_t cutoffHz, int32_t sampleRate) : low_(cutoffHz, sampleRate) {}
    int32_t process(int32_t x) { return x - low_.process(x); }

  private:
    OnePoleLowpass low_;
};

// Windowed-sinc lowpass: keeps noise sources below what the 11025 Hz output can carry.
std::vector<int32_t> lowpassFir(const std::vector<int32_t>& in, int32_t cutoffHz,
                                int32_t sampleRate);

// Gentle saturation of a Q15 value: 1.5x - 0.5x^3, limited to the Q15 range.
int32_t softClip(int32_t x);

int16_t clampTo16(int32_t x);

}  // namespace composer
