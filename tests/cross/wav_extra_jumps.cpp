// wav-extra-jumps TESTED.wav REFERENCE.wav LIMIT: how much further the tested render jumps from
// one sample to the next than the reference does at the same place, over every sample of both
// channels. A click is a jump the reference does not have. Prints the measure and exits with
// status 1 when it passes LIMIT, 2 when the files cannot be compared.
#include <cstdio>
#include <cstdlib>

#include "tests/capture/media_files.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: wav-extra-jumps TESTED.wav REFERENCE.wav LIMIT\n");
        return 2;
    }
    const auto tested = read_wav(argv[1]);
    const auto reference = read_wav(argv[2]);
    if (!tested || !reference || tested->channels != 2 ||
        tested->samples.size() != reference->samples.size()) {
        std::fprintf(stderr,
                     "wav-extra-jumps: cannot read both files as stereo WAVs of one length\n");
        return 2;
    }
    const auto& a = tested->samples;
    const auto& b = reference->samples;
    std::size_t differing = 0;
    int largest_extra = 0;
    std::size_t largest_at = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i];
        if (i < 2) {
            continue;
        }
        const int extra = std::abs(a[i] - a[i - 2]) - std::abs(b[i] - b[i - 2]);
        if (extra > largest_extra) {
            largest_extra = extra;
            largest_at = i / 2;
        }
    }
    const int limit = std::atoi(argv[3]);
    std::printf("%zu of %zu samples differ; the largest extra jump is %d at %.4f s (limit %d)\n",
                differing, a.size(), largest_extra,
                double(largest_at) / double(tested->sample_rate), limit);
    return largest_extra > limit ? 1 : 0;
}
