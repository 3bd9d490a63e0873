#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/reference/image.h"

// The frame that the capture tool wrote as a PNG, as the reference's image; nothing if the file
// is not an exact 320x240 frame.
std::optional<reference::Image> read_frame_image(const std::filesystem::path& path);

// Saves a frame in the capture tool's form, for looking at beside a failing one.
void save_frame_image(const std::filesystem::path& path, const reference::Image& frame);

// Whether two screens are the same; if not, how many pixels differ and where the first are.
::testing::AssertionResult same_screen(const reference::Image& expected,
                                       const reference::Image& actual);
