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
inline constexpr Window kSecondWord{11000, kStaticPass.end};
inline constexpr Window kFirstWord{7192, kSecondWord.start};
// When each of the six pieces of a word appears; it stays to the end of its word's window.
inline constexpr std::array<std::int32_t, 6> kFirstWordPieceStarts = {
    kFirstWord.start, 7960, 8920, 9880, 10360, 10600};
inline constexpr std::array<std::int32_t, 6> kSecondWordPieceStarts = {
    kSecondWord.start, 11960, 12920, 13880, 14360, 14600};

// The title picture, dissolved in from static block by block, then held.
inline constexpr Window kTitlePicture{kStaticPass.end, 30000};
inline constexpr Window kBlockDissolve{kTitlePicture.start, 24400};

// The title gives way to the landscape block by block.
inline constexpr Window kTileSwap{30600, 34400};

// The end picture lands and is held from here to the end; the drops and the fresh landscape
// under the closing sweeps stop at this moment.
inline constexpr std::int32_t kEndPictureLands = 65832;

// Drops fall down the waterfall; their spread jumps to its full width at this moment.
inline constexpr Window kDrops{kTileSwap.end, kEndPictureLands};
inline constexpr std::int32_t kDropsFullSpread = 35448;

// The frame: a vertical line grows up, a horizontal line grows right, a black box opens. The
// frame's lines stand until the credits end.
inline constexpr Window kFrameLines{45900, 60760};
inline constexpr Window kVerticalLineGrows{kFrameLines.start, 46692};
inline constexpr Window kHorizontalLineGrows{46800, 48184};
inline constexpr Window kBoxOpens{kHorizontalLineGrows.end, 49568};

// The three credit pictures in turn inside the box, each for the same time.
inline constexpr Window kCreditPictures{49720, kFrameLines.end};
inline constexpr std::int32_t kCreditLength = 3680;
inline constexpr Window kFirstCredit{kCreditPictures.start, kCreditPictures.start + kCreditLength};
inline constexpr Window kSecondCredit{kFirstCredit.end, kFirstCredit.end + kCreditLength};
inline constexpr Window kThirdCredit{kSecondCredit.end, kCreditPictures.end};
static_assert(kThirdCredit.end - kThirdCredit.start == kCreditLength);

// The frame extends up to the top edge, where the horizontal line thins away.
inline constexpr Window kFrameCollapse{kFrameLines.end, 61896};
inline constexpr Window kVerticalLineExtends{kFrameCollapse.start, 61888};
inline constexpr Window kHorizontalLineRises{kFrameCollapse.start, 61840};
inline constexpr Window kTopLineThins{kHorizontalLineRises.end, kFrameCollapse.end};

// The closing: a fresh landscape, the sweeps, the flash and the end picture. The sweep starts
// when the vertical line reaches the top; the end picture slides in behind the wipe line.
inline constexpr Window kLandscapeRedraw{kHorizontalLineRises.end, kEndPictureLands};
inline constexpr Window kRightwardSweep{kVerticalLineExtends.end, 63272};
inline constexpr Window kClosingWipeLine{kRightwardSweep.end, 65766};
inline constexpr Window kEdgeFlash{kClosingWipeLine.end, kEndPictureLands};
inline constexpr Window kEndSlideIn{kRightwardSweep.end, kEndPictureLands};
inline constexpr Window kEndHold{kEndPictureLands, kDemoEnd};

}  // namespace timeline
