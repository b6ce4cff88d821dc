// The play layer in real games: grabbing, dragging with its limits, capturing,
// score and level, the tail's supply of treats and pausing.
#include "play_test_helpers.h"

using play_test::bodyPixels;
using play_test::place;

namespace {
class PlayLayerTest : public PlayFixture {};
}  // namespace

TEST_F(PlayLayerTest, ProbeGrabDragCapture)
{
    startGame();
    waitForPile();
    ZVNB2Sprite* treat = parkItem(0);
    const std::size_t before = play()->getItems().count();
    platform().touchDown({kParkX, kParkY});
    step();
    EXPECT_EQ(play()->getHoldItem(), treat);
    for (int y = 140; y >= 30; y -= 2) {
        platform().touchMove({kParkX, static_cast<float>(y)});
        step();
    }
    EXPECT_EQ(play()->getItems().count(), before - 1);
    EXPECT_EQ(play()->getScore(), 1.0);
}
