// The module's instrument bank: every sound the song uses, synthesised here.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/composer/xm_module.h"

namespace composer {

// Instrument numbers as the patterns use them (XM counts from 1).
enum class Ins : uint8_t {
    kKick = 1,
    kSnare,
    kHat,
    kOpenHat,
    kCrash,
    kSweep,
    kBass,
    kPad,
    kLead,
    kBell,
    kPluck,
};

std::vector<XmInstrument> buildInstruments();

}  // namespace composer
