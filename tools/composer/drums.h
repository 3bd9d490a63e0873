// Noise and pitch-swept percussion, rendered at kDrumRate (the rate note C-5 plays a sample at).
#pragma once

#include <cstdint>
#include <vector>

namespace composer {

constexpr int32_t kDrumRate = 16726;

std::vector<int16_t> synthKick();
std::vector<int16_t> synthSnare();
std::vector<int16_t> synthHat(int32_t halfLifeMs, int32_t lengthMs);
std::vector<int16_t> synthCrash();
// Noise that swells and opens up over about two seconds: the lead-in to a new scene.
std::vector<int16_t> synthSweep();

// Scales a rendered sound so that its loudest sample reaches peak.
std::vector<int16_t> normalize(const std::vector<int32_t>& in, int32_t peak);

}  // namespace composer
