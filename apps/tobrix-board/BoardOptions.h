// tobrix-board's command line.
#pragma once

#include "BoardServer.h"
#include "BoardService.h"
#include "ReplayWorker.h"
#include "VerifyWorker.h"

#include <string>
#include <vector>

namespace board {

struct BoardOptions {
    std::string db = "sqlite:tobrix-board.sqlite3";
    ServerSettings server;
    ServiceSettings service;
    WorkerLimits worker;
    VerifyWorkerOptions verify;
    int workerMemoryMib = 768;
    int workers = 0;  // replays verified at once; 0: half the cores
    bool reverify = false;
    bool verifyWorker = false;
    bool help = false;
};

// False with `error` set when the words are not a valid command line.
bool parseBoardOptions(const std::vector<std::string>& words, BoardOptions& options, std::string& error);

std::string boardUsage();

}  // namespace board
