// Every test leaves the game and the engine as a fresh process finds them, so
// the whole game suite passes in one process, in any order.
#include "App/GameReset.h"
#include "Platform/DesktopUtils.h"

#include <gtest/gtest.h>

namespace {

class GameResetListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        resetGame();
        DesktopUtils* host = DesktopUtils::sharedDesktopUtils();
        host->clearRequests();
        host->onRequest = nullptr;
    }
};

// Registered before main() runs the tests; the listener list owns it.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new GameResetListener);
    return true;
}();

}  // namespace
