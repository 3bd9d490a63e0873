#pragma once

#include <string>

#include "canvas.h"

// Writes the picture as an 8-bit RGBA PNG, its transparency from `shape`. False with the
// reason in `error` when the file cannot be written.
bool write_png_icon(const std::string& path, const Canvas& picture, const Mask& shape,
                    std::string& error);
