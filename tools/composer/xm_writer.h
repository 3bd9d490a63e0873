// Serialises an XmModule into the bytes of an .xm file (version 0x0104, linear frequencies).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/composer/xm_module.h"

namespace composer {

// The packed pattern data: each cell either as five raw bytes or as a flag byte with bit 7
// set followed only by the fields that are not zero, whichever is shorter.
std::vector<uint8_t> packPatternData(const XmPattern& pattern);

// 16-bit sample data as little-endian differences between neighbouring samples.
std::vector<uint8_t> deltaEncode(std::span<const int16_t> samples);

std::vector<uint8_t> writeXm(const XmModule& module);

}  // namespace composer
