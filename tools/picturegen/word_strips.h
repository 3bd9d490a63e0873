#pragma once

#include <vector>

// Where each letter of a word strip sits. The opening scene cuts each strip into six pieces
// by fixed column ranges; the letters are placed so that every piece holds whole letters and
// the columns between pieces stay black.
struct StripLetter {
    char letter;
    int x;      // first column
    int width;  // columns
};

inline constexpr int kStripHeight = 19;

const std::vector<StripLetter>& first_word_layout();   // MOLQUIST, 114 columns
const std::vector<StripLetter>& second_word_layout();  // PRESENT, 102 columns
