#include "base/noise_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// The first values of glibc's rand() when nothing has seeded it; the demo's pictures depend on
// this sequence on every C library.
TEST(NoiseGenerator, StartsWithTheUnseededCLibrarySequence) {
    const std::uint32_t expected[] = {1804289383, 846930886,  1681692777, 1714636915,
                                      1957747793, 424238335,  719885386,  1649760492,
                                      596516649,  1189641421, 1025202362, 1350490027};
    NoiseGenerator noise;
    for (std::uint32_t value : expected) {
        EXPECT_EQ(noise.next(), value);
    }
}

#ifdef __GLIBC__

// rand() of a process that never seeded it and never drew before.
std::vector<std::uint32_t> fresh_process_rand(int count) {
    const RunResult run = run_program({C_LIBRARY_RAND, std::to_string(count)});
    if (run.status != 0) {
        return {};
    }
    std::vector<std::uint32_t> values(run.out.size() / sizeof(std::uint32_t));
    std::memcpy(values.data(), run.out.data(), values.size() * sizeof values[0]);
    return values;
}

TEST(NoiseGenerator, FirstMillionValuesEqualAFreshProcessRand) {
    constexpr int kCount = 1'000'000;
    const std::vector<std::uint32_t> expected = fresh_process_rand(kCount);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount)) << "c-library-rand failed";
    NoiseGenerator noise;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(noise.next(), expected[i]) << "value " << i;
    }
}

// Tests restart the noise from their own seeds, as they once did with srand(); seed 0 is seed 1,
// and seeds of 2^31 and above go through the signed seeding arithmetic.
TEST(NoiseGenerator, SeedsGiveTheSequencesOfSrand) {
    for (std::uint32_t seed :
         {0u, 1u, 5u, 7u, 99u, 127773u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        std::srand(seed);
        NoiseGenerator noise(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(noise.next(), static_cast<std::uint32_t>(std::rand()))
                << "seed " << seed << ", value " << i;
        }
    }
}

#else

TEST(NoiseGenerator, FirstMillionValuesEqualAFreshProcessRand) {
    GTEST_SKIP() << "the C library is not glibc: its rand() is another sequence";
}

#endif

// Runs of any length, used in full or in part, continue one sequence, also where the state
// moves back to the start of the buffer; a copy continues on its own.
TEST(NoiseGenerator, RunsAndSingleNumbersContinueOneSequence) {
    NoiseGenerator plain;
    std::vector<std::uint32_t> expected(20000);
    for (std::uint32_t& value : expected) {
        value = plain.next();
    }
    struct Take {
        int room;
        int used;
    };
    const Take takes[] = {{0, 0},    {1, 1},    {320, 320},   {320, 17}, {1024, 1024},
                          {1024, 0}, {1024, 1}, {1023, 1023}, {16, 16},  {1024, 1000}};
    NoiseGenerator noise;
    std::size_t position = 0;
    for (int round = 0; round < 5; ++round) {
        for (const Take take : takes) {
            NoiseGenerator::Run run(noise, take.room);
            for (int i = 0; i < take.used; ++i, ++position) {
                ASSERT_EQ(run.next(), expected[position]) << "value " << position;
            }
        }
        ASSERT_EQ(noise.next(), expected[position++]);
    }
    NoiseGenerator copy = noise;
    EXPECT_EQ(copy.next(), expected[position]);
    EXPECT_EQ(noise.next(), expected[position]);
}

}  // namespace
