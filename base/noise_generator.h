#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

// The random numbers of the block table fill and of the noise layers: the very sequence of
// glibc's rand() (and of srand(seed) followed by rand()), made by a generator of the demo's own,
// so that nothing else in the process (the music player's thread, the graphics driver) takes
// numbers from it, and so that every C library gives the same pictures.
//
// It is glibc's additive feedback generator: word[i] = word[i - 31] + word[i - 3] modulo 2^32,
// each number being a word shifted right by one bit. The generator keeps its words in one
// straight buffer, so making a number needs no wrap-around test: the 31 words before the cursor
// are the state, and when the buffer is full those 31 move back to its start.
class NoiseGenerator {
  public:
    static constexpr std::uint32_t kLargest = 0x7FFFFFFF;
    // The most numbers a single run may take.
    static constexpr int kLongestRun = 1024;

    // Seeded as glibc's srand(seed) does; glibc's rand() without srand() is seed 1.
    explicit NoiseGenerator(std::uint32_t seed = 1);

    // Numbers for a hot loop. The run holds only a pointer into the generator's buffer, which
    // the compiler keeps in a register: a number costs two loads, an add, a store and a shift.
    // Up to `count` numbers may be taken; the destructor hands the position back.
    class Run {
      public:
        Run(NoiseGenerator& generator, int count)
            : generator_(generator), cursor_(generator.make_room(count)) {}
        ~Run() { generator_.next_ = static_cast<int>(cursor_ - generator_.words_.data()); }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        // The next number, 0 to kLargest.
        std::uint32_t next() {
            const std::uint32_t word = cursor_[-kLongLag] + cursor_[-kShortLag];
            *cursor_++ = word;
            return word >> 1;
        }

      private:
        NoiseGenerator& generator_;
        std::uint32_t* cursor_;
    };

    // One number, 0 to kLargest, away from hot loops.
    std::uint32_t next() { return Run(*this, 1).next(); }

  private:
    static constexpr int kLongLag = 31;
    static constexpr int kShortLag = 3;

    // Where the next word goes, after moving the state back if fewer than `count` words fit.
    std::uint32_t* make_room(int count) {
        assert(count >= 0 && count <= kLongestRun);
        if (next_ + count > static_cast<int>(words_.size())) {
            move_state_to_start();
        }
        return words_.data() + next_;
    }
    void move_state_to_start();

    std::array<std::uint32_t, kLongLag + kLongestRun> words_{};
    int next_ = kLongLag;  // an index rather than a pointer, so a copy continues on its own
};

inline NoiseGenerator::NoiseGenerator(std::uint32_t seed) {
    // The first 31 words come from the multiplicative generator x * 16807 modulo 2^31 - 1, in
    // signed 32-bit arithmetic by Schrage's method (no product overflows), as glibc does.
    std::array<std::uint32_t, kLongLag + kShortLag> start{};
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    start[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kLongLag; ++i) {
        const std::int32_t high = word / 127773;
        const std::int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) {
            word += 2147483647;
        }
        start[i] = static_cast<std::uint32_t>(word);
    }
    // glibc's first sum adds word 0 to word 3, its second word 1 to word 4: as if words 31 to
    // 33 repeated words 0 to 2 and the sums began at word 34.
    std::copy_n(start.begin(), kShortLag, start.begin() + kLongLag);
    std::copy(start.begin() + kShortLag, start.end(), words_.begin());
    // glibc throws away the first 310 numbers.
    for (int i = 0; i < 10 * kLongLag; ++i) {
        next();
    }
}

inline void NoiseGenerator::move_state_to_start() {
    std::copy(words_.begin() + next_ - kLongLag, words_.begin() + next_, words_.begin());
    next_ = kLongLag;
}
