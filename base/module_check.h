#pragma once

#include <cstdint>
#include <string>

// libmikmod plays what it loads without asking whether it is safe to: a sample that claims more
// bytes than its file holds is allocated in full (a few hundred bytes can ask for a gigabyte),
// and a note on an instrument that has no sample for it makes the mixer read an envelope far
// outside its memory. Both players, SDL_mixer's in the demo and the direct one, are given only
// modules that pass this check.
inline constexpr std::uint64_t kMaxModuleSampleBytes = 64ull << 20;

// Why the module at `path` is refused, or empty when it is a regular file holding an XM module
// whose every part lies inside the file, whose samples add up to at most kMaxModuleSampleBytes,
// and whose every instrument has a sample for each of its notes.
std::string module_refusal(const char* path);
