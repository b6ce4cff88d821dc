// A headless platform for the data and resource tests: resources come from
// tests/data, stored settings go to a fresh temporary folder.
#pragma once

#include "TempFolder.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace datatest {

class DataTest : public testing::Test {
protected:
    void SetUp() override
    {
        eng::HeadlessOptions options;
        ASSERT_TRUE(folder_.made());
        options.dataDir = folder_.path();
        options.resourceRoot = TOBRIX_TEST_DATA;
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
        platform_->clearLog();
    }
    void TearDown() override { platform_.reset(); }

    eng::HeadlessPlatform& platform() { return *platform_; }
    const std::vector<std::string>& logLines() const { return platform_->logLines(); }

    testsupport::TempFolder folder_{"tobrix-data"};
    std::unique_ptr<eng::HeadlessPlatform> platform_;
};

}  // namespace datatest
