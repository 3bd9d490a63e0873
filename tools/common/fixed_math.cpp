/*
 * Integer-only roots, eases, hashing and sines. Where a product may outgrow 32 bits it is formed
 * in 64 and then scaled back, while the hash relies on unsigned wraparound. table_sine_q15() reads
 * a table built on first use and kept from then on; bhaskara_sin16() works out its value on each
 * call.
 */
#include "tools/common/fixed_math.h"

#include <array>

namespace {

constexpr int kSineTableBits = 12;
constexpr int kSineTableSize = 1 << kSineTableBits;
constexpr int64_t kOneQ30 = int64_t{1} << 30;
constexpr int64_t kHalfPiQ30 = 1686629713;  // pi/2 * 2^30

// sin(x) for x in [0, pi/2] given in Q30, by its Taylor series (terms up to x^17).
int64_t quarter_sine_q30(int64_t x) {
    int64_t term = x;
    int64_t sum = x;
    for (int n = 1; n <= 8; ++n) {
        // Each pass multiplies the last term by -x^2 / (2n(2n + 1)), so x becomes -x^3/6, then
        // x^5/120. Shifting between the two multiplications keeps the products within 64 bits.
        term = ((term * x) >> 30) * x >> 30;
        term = -term / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

std::array<int32_t, kSineTableSize + 1> build_sine_table() {
    std::array<int32_t, kSineTableSize + 1> table{};
    constexpr int quarter = kSineTableSize / 4;
    for (int i = 0; i <= quarter; ++i) {
        const int64_t x = kHalfPiQ30 * i / quarter;
        const auto v = static_cast<int32_t>((quarter_sine_q30(x) * 32767 + (kOneQ30 >> 1)) >> 30);
        table[i] = v;
        // The quarter wave is mirrored into the second quarter and negated for the other two. The
        // modulo sends i = 0 to entry 0, not to the extra last entry.
        table[kSineTableSize / 2 - i] = v;
        table[kSineTableSize / 2 + i] = -v;
        table[(kSineTableSize - i) % kSineTableSize] = -v;
    }
    // This copy lets interpolation from index 4095 read index + 1 without wrapping.
    table[kSineTableSize] = table[0];
    return table;
}

const std::array<int32_t, kSineTableSize + 1>& sine_table() {
    static const auto table = build_sine_table();
    return table;
}

}  // namespace

uint32_t isqrt(uint64_t v) {
    uint64_t root = 0;
    uint64_t bit = uint64_t{1} << 62;
    while (bit > v) {
        bit >>= 2;
    }
    // Each pass settles one binary digit of the root, and v keeps the remainder. For v = 10, bit
    // starts at 4: root becomes 4 with 6 left, then 3 with 1 left, so the result is 3.
    while (bit != 0) {
        if (v >= root + bit) {
            v -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<uint32_t>(root);
}

int32_t smoothstep16(int32_t t) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 65536) {
        return 65536;
    }
    // Half way, t = 32768 gives t2 = 16384, and 16384 * 131072 >> 16 = 32768.
    const int64_t t2 = (int64_t{t} * t) >> 16;
    return static_cast<int32_t>((t2 * (3 * 65536 - 2 * int64_t{t})) >> 16);
}

int32_t ramp16(int32_t v, int32_t lo, int32_t hi) {
    // If lo equals hi the two tests make a plain step at that value, and the division is never
    // reached.
    if (v <= lo) {
        return 0;
    }
    if (v >= hi) {
        return 65536;
    }
    return static_cast<int32_t>((int64_t{v - lo} << 16) / (hi - lo));
}

uint32_t hash2(int32_t x, int32_t y, uint32_t seed) {
    // The multipliers differ so that swapping x and y does not simply give the same xor.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

int32_t bhaskara_sin16(int32_t turn16) {
    // Fold into the first half turn, then Bhaskara's rational approximation, good to 0.2%.
    int32_t t = turn16 & 0xFFFF;
    int32_t sign = 1;
    if (t >= 32768) {
        t -= 32768;
        sign = -1;
    }
    // x in half turns, 0..32768 -> sin(pi x) ~ 16 x (1 - x) / (5 - 4 x (1 - x)), x in 0..1.
    const int64_t p = (int64_t{t} * (32768 - t)) >> 12;  // 4 x (1 - x) in 16.16: 0..65536
    // At a quarter turn t is 16384 and p is 65536, so num and den are both 262144 and the result
    // is exactly 65536.
    const int64_t num = 4 * p;
    const int64_t den = 5 * 65536 - p;
    return sign * static_cast<int32_t>((num << 16) / den);
}

int32_t bhaskara_cos16(int32_t turn16) {
    return bhaskara_sin16(turn16 + 16384);
}

int32_t table_sine_q15(uint32_t phase) {
    // The top 12 bits pick the entry and the next 15 the position between entries: phase
    // 0x40080000 gives index 1024 and frac 16384, half way to entry 1025.
    const uint32_t index = phase >> (32 - kSineTableBits);
    const int32_t frac = static_cast<int32_t>((phase >> (32 - kSineTableBits - 15)) & 0x7FFF);
    const int32_t a = sine_table()[index];
    const int32_t b = sine_table()[index + 1];
    return a + (((b - a) * frac) >> 15);
}
