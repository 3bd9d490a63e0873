// The desktop entry, the AppStream metadata, the manual pages and the release archive's README
// give the demo's length in whole seconds from CMake's ZENTROVA_DEMO_SECONDS; the build stops
// here when the timeline's end says otherwise.
#include "base/timeline.h"

static_assert(timeline::kDemoEnd == ZENTROVA_DEMO_SECONDS * 1000,
              "ZENTROVA_DEMO_SECONDS in CMakeLists.txt differs from timeline::kDemoEnd");
