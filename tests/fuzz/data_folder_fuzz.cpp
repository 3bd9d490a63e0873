// The data folder's lookup: the input is ZENTROVA_DATA's value and the program's folder, split at
// the first zero byte (no zero byte: the variable is unset).
#include <cstdint>
#include <cstring>
#include <string>

#include "base/data_folder.h"
#include "base/picture_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(data, 0, size);
    const std::size_t split = zero != nullptr ? static_cast<const std::uint8_t*>(zero) - data : 0;
    const std::string environment(text, split);
    const std::string program_folder(text + (zero != nullptr ? split + 1 : 0),
                                     size - (zero != nullptr ? split + 1 : 0));
    const auto candidates =
        data_folder_candidates(zero != nullptr ? environment.c_str() : nullptr, program_folder);
    if (const auto found = first_existing_folder(candidates)) {
        use_data_folder(*found);
    } else {
        use_data_folder(candidates.front());
    }
    music_path();
    return 0;
}
