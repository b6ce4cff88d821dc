// Every test leaves the engine as a fresh process finds it, whatever the test
// itself tore down, so tests pass alone, shuffled and repeated in one process.
#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

class EngineReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { eng::resetEngine(); }
};

// Registered before main() runs the tests; the listener list owns it.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EngineReset);
    return true;
}();

}  // namespace
