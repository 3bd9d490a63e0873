// "Zentrova": the demo's music, written for the scenes it plays under.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/composer/xm_module.h"

namespace composer {

struct SectionPlan {
    const char* name;
    int rows;
    int bpm;        // at 6 ticks per row a row lasts 15000 / bpm milliseconds
    int32_t cueMs;  // music time of the scene the section belongs to
};

// The sections in playing order, one pattern each.
const std::vector<SectionPlan>& sectionPlan();

// Music time in microseconds at which each section starts (plus the end, last).
std::vector<int64_t> sectionStartsUs();

XmModule composeSong();

}  // namespace composer
