// A fixture for tests that run tobrix-sim (TOBRIX_SIM_EXE) in a temporary
// folder of their own.
#pragma once

#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SimFolderTest : public ::testing::Test {
protected:
    explicit SimFolderTest(const std::string& folderName) : folder_(folderName) {}

    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    // tobrix-sim in the test's folder with its own data folder NAME-data; its
    // standard output into NAME.out, standard error into NAME.err.
    int run(const std::string& name, const std::string& arguments)
    {
        std::filesystem::create_directories(folder_ / (name + "-data"));
        return testsupport::runProgram("cd '" + folder_.path() + "' && '" TOBRIX_SIM_EXE "' --data " + name + "-data " +
                                           arguments + " 2>" + name + ".err",
                                       folder_ / (name + ".out"));
    }
    std::string file(const std::string& name) { return testsupport::readFile(folder_ / name); }

    testsupport::TempFolder folder_;
};
