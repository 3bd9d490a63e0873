#pragma once

#include <cstdint>
#include <vector>

// The bytes of a small, valid XM module: one pattern in which one looped square-wave note
// sounds for about eight seconds, so a player that loads it is heard at once.
std::vector<std::uint8_t> fixture_module();
