// The balance tool's command line.
#pragma once

#include <cstdint>
#include <string>

struct BalanceOptions {
    int games = 500;
    std::uint32_t seed = 1;  // game i plays with seed + i
    int jobs = 0;            // 0: one worker per processor, at most 8
    std::string outDir = "balance";
    std::string logDir;  // empty: no game logs written
    double maxPlaySeconds = 600;
    bool progress = true;  // the bar, when standard error is a terminal
    bool help = false;
};

bool parseBalanceOptions(int argc, char** argv, BalanceOptions& options, std::string& error);
const char* balanceUsage();
