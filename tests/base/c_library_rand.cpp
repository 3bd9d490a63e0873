// c-library-rand N: writes the first N values of the C library's rand(), never seeded, to
// standard output as native 32-bit words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: c-library-rand COUNT\n");
        return 2;
    }
    std::vector<std::uint32_t> values(std::strtoul(argv[1], nullptr, 10));
    for (std::uint32_t& value : values) {
        value = static_cast<std::uint32_t>(std::rand());
    }
    const std::size_t written = std::fwrite(values.data(), sizeof values[0], values.size(), stdout);
    return written == values.size() ? 0 : 1;
}
