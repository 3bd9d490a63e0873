#pragma once

#include "tools/capture/capture_options.h"

// Runs one capture as the options ask; returns the process's exit status (0, or 1 after a
// failure that has been reported on stderr).
int run_capture(const CaptureOptions& options);
