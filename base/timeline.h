#pragma once

#include <array>
#include <cstdint>

// Every moment of the demo, in milliseconds of demo time. The scenes, the layer table, the
// capture tool, the benchmark and the composer all read their times from here, so moving a
// scene here moves its pictures and its music together.

// A span of demo time: start included, end excluded.
struct Window {
    std::int32_t start;
    std::int32_t end;

    constexpr bool contains(std::int32_t demo_time) const {
        return demo_time >= start && demo_time < end;
    }
};

namespace timeline {

// The music starts at demo time 400: the clock base is taken 400 ms before that moment.
inline constexpr std::int32_t kMusicStart = 400;
// The demo ends with the first frame whose demo time reaches this.
inline constexpr std::int32_t kDemoEnd = 70000;

// The opening: grey static in which two words form piece by piece.
inline constexpr Window kStaticPass{3840, 15000};
inline constexpr Window kFirstWord{7192, 11000};
inline constexpr Window kSecondWord{11000, 15000};
// When each of the six pieces of a word appears; it stays to the end of its word's window.
inline constexpr std::array<std::int32_t, 6> kFirstWordPieceStarts = {7192, 7960,  8920,
                                                                      9880, 10360, 10600};
inline constexpr std::array<std::int32_t, 6> kSecondWordPieceStarts = {11000, 11960, 12920,
                                                                       13880, 14360, 14600};

// The title picture, dissolved in from static block by block, then held.
inline constexpr Window kTitlePicture{15000, 30000};
inline constexpr Window kBlockDissolve{15000, 24400};

// The title gives way to the landscape block by block.
inline constexpr Window kTileSwap{30600, 34400};

// Drops fall down the waterfall; their spread jumps to its full width at this moment.
inline constexpr Window kDrops{34400, 65832};
inline constexpr std::int32_t kDropsFullSpread = 35448;

// The frame: a vertical line grows up, a horizontal line grows right, a black box opens.
inline constexpr Window kFrameLines{45900, 60760};
inline constexpr Window kVerticalLineGrows{45900, 46692};
inline constexpr Window kHorizontalLineGrows{46800, 48184};
inline constexpr Window kBoxOpens{48184, 49568};

// The three credit pictures in turn inside the box.
inline constexpr Window kCreditPictures{49720, 60760};
inline constexpr Window kFirstCredit{49720, 53400};
inline constexpr Window kSecondCredit{53400, 57080};
inline constexpr Window kThirdCredit{57080, 60760};

// The frame extends up to the top edge, where the horizontal line thins away.
inline constexpr Window kFrameCollapse{60760, 61896};
inline constexpr Window kVerticalLineExtends{60760, 61888};
inline constexpr Window kHorizontalLineRises{60760, 61840};
inline constexpr Window kTopLineThins{61840, 61896};

// The closing: a fresh landscape, the sweeps, the flash and the end picture.
inline constexpr Window kLandscapeRedraw{61840, 65832};
inline constexpr Window kRightwardSweep{61888, 63272};
inline constexpr Window kClosingWipeLine{63272, 65766};
inline constexpr Window kEdgeFlash{65766, 65832};
inline constexpr Window kEndSlideIn{63272, 65832};
inline constexpr Window kEndHold{65832, kDemoEnd};

}  // namespace timeline
