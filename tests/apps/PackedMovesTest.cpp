// The `moves` command's data: the bit form reads back as the very moves it
// was written from, whatever their steps and frame counts, the byte form of
// older recordings still reads, and data that is neither is refused with the
// reason.
#include "PackedMoves.h"
#include "BitString.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tobrix::PackedMove;

constexpr std::int64_t kLargestStep = std::int64_t(1) << 24;

std::vector<PackedMove> unpacked(const std::string& data)
{
    std::vector<PackedMove> moves;
    std::string error;
    EXPECT_TRUE(tobrix::unpackMoves(data, moves, error)) << data << ": " << error;
    return moves;
}

// A finger at `hertz` dragging at about `pixelsASecond` with a sensor's
// noise of up to two grid units, a frame without a move now and then.
std::vector<PackedMove> finger(double hertz, double pixelsASecond, int count)
{
    std::mt19937 random(3);
    std::vector<PackedMove> moves;
    for (int i = 0; i < count; ++i) {
        const std::int64_t along = std::llround(pixelsASecond * 8 / hertz) + static_cast<int>(random() % 3) - 1;
        moves.push_back({random() % 25 == 0 ? 2 : 1, static_cast<int>(random() % 5) - 2, -along});
    }
    return moves;
}

TEST(PackedMoves, BothFormsReadBackAsTheMovesTheyWereWrittenFrom)
{
    const std::vector<std::vector<PackedMove>> cases = {
        {},
        {{1, 0, 0}},
        {{0, 3, -7}, {0, -200, 9}, {5, 0, 0}, {1, 1, -2}},
        {{1, kLargestStep, -kLargestStep}, {1, -kLargestStep, kLargestStep}, {10000000, 0, 1}},
        finger(165, 50, 1000),
        finger(60, 180, 300),
    };
    for (const auto& moves : cases) {
        const std::string bits = tobrix::packMoves(moves);
        ASSERT_EQ(bits.rfind('.', 0), 0u) << "the bit form begins with a full stop";
        EXPECT_EQ(unpacked(bits), moves) << bits;
        EXPECT_EQ(unpacked(tobrix::packMovesAsBytes(moves)), moves);
    }
    // A recording's `moves` line from before the bit form.
    EXPECT_EQ(unpacked("bYGPAwASgQAFACM"), (std::vector<PackedMove>{{1, 3, -7}, {0, -200, 9}, {5, 0, 0}, {1, 1, -2}}));
}

TEST(PackedMoves, ASteadyFingerAtAFastDisplaysRateTakesAboutSixBitsAMove)
{
    for (double pixelsASecond : {50.0, 180.0}) {
        const std::vector<PackedMove> moves = finger(165, pixelsASecond, 1000);
        const std::size_t bits = 6 * (tobrix::packMoves(moves).size() - 1);
        EXPECT_LE(bits, 6.5 * 1000) << pixelsASecond << " px/s";
        EXPECT_LT(bits, 6 * tobrix::packMovesAsBytes(moves).size()) << "shorter than the byte form";
    }
}

// Bit-form data written by hand: the count of moves, both axes unpredicted
// in Rice code 0, then `body`.
std::string bitForm(std::uint64_t count, const std::function<void(tobrix::BitWriter&)>& body)
{
    std::string text = ".";
    tobrix::BitWriter out(text);
    out.gamma(count + 1);
    out.bits(0, 10);
    body(out);
    out.finish();
    return text;
}

TEST(PackedMoves, DataThatIsNeitherFormIsRefusedWithTheReason)
{
    const std::uint64_t tooFar = 2 * (2 * static_cast<std::uint64_t>(kLargestStep)) + 2;  // zigzag of 2 * 2^25 + 1
    const std::vector<std::pair<std::string, const char*>> cases = {
        {".A-B", "moves: the data holds a character that is not base64"},
        {".", "moves: the data is cut off in the middle of a move"},
        {bitForm(3, [](tobrix::BitWriter& out) { out.gamma(3); }),
         "moves: the data is cut off in the middle of a move"},
        {bitForm(0, [](tobrix::BitWriter& out) { out.bits(0, 12); }), "moves: the data goes on after its last move"},
        {".//", "moves: the data holds a prediction of no known form"},
        {bitForm(1,
                 [&](tobrix::BitWriter& out) {
                     out.gamma(2);
                     out.rice(tooFar, 0);
                     out.rice(0, 0);
                 }),
         "moves: a move is out of range"},
        {bitForm(1,
                 [](tobrix::BitWriter& out) {
                     out.gamma(1);
                     out.gamma(10000002);  // 10,000,001 frames
                     out.rice(0, 0);
                     out.rice(0, 0);
                 }),
         "moves: a move is out of range"},
        {bitForm(1, [](tobrix::BitWriter& out) { out.gamma(3); }), "moves: a move is out of range"},
        // The byte form's own faults.
        {"gA", "moves: the data is cut off in the middle of a move"},
        {"//8", "moves: the data holds a move of no known form"},
    };
    for (const auto& c : cases) {
        std::vector<PackedMove> moves;
        std::string error;
        EXPECT_FALSE(tobrix::unpackMoves(c.first, moves, error)) << c.first;
        EXPECT_EQ(error, c.second) << c.first;
    }
}

}  // namespace
