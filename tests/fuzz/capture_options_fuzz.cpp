// The capture's command line: the input is its arguments, each ended by a zero byte.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (args.back().empty()) {
        args.pop_back();
    }
    std::string error;
    if (const auto options = parse_capture_options(args, error)) {
        check_distinct_outputs(*options, error);
    }
    return 0;
}
