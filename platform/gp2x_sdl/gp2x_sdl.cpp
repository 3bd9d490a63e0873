// The GP2X console on its SDL port: a handheld on its SDL port with the console's facts.
#include "platform/gp2x/gp2x_device.h"

namespace platform {

const HandheldDevice kThisHandheld = gp2x::kDevice;

}  // namespace platform
