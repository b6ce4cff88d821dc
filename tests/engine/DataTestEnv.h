// A headless platform for the data and resource tests: resources come from
// tests/data, stored settings go to a fresh folder named after the test.
#pragma once

#include "HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace datatest {

inline std::string freshFolder()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tobrix-data" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class DataTest : public testing::Test {
protected:
    void SetUp() override
    {
        eng::HeadlessOptions options;
        options.dataDir = freshFolder();
        options.resourceRoot = TOBRIX_TEST_DATA;
        platform_ = std::make_unique<eng::HeadlessPlatform>(options);
        platform_->clearLog();
    }
    void TearDown() override { platform_.reset(); }

    eng::HeadlessPlatform& platform() { return *platform_; }
    const std::vector<std::string>& logLines() const { return platform_->logLines(); }

    std::unique_ptr<eng::HeadlessPlatform> platform_;
};

}  // namespace datatest
