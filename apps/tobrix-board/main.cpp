// tobrix-board: the leaderboard server. Every game on its boards was replayed
// headless with the game's own code and gave the score it claims (see README.md).
//
//   tobrix-board [--db sqlite:PATH | --db postgresql://...] [--port N] [--page DIR]
//   tobrix-board --reverify      replays every stored game again
//
// Exit status: 0 when it stopped on a signal or every game re-verified; 1 when
// the database, the port or a re-verified game failed; 2 for a wrong command line.
#include "BoardOptions.h"
#include "BoardServer.h"
#include "BoardService.h"
#include "BoardStore.h"
#include "ReplayWorker.h"
#include "VerifyWorker.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

std::mutex logMutex;

void logLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::string thisProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "tobrix-board";
    return std::string(path, static_cast<std::size_t>(length));
}

std::vector<std::string> workerCommand(const board::BoardOptions& options)
{
    std::vector<std::string> command = {thisProgram(),        "--verify-worker",
                                        "--max-frames",       std::to_string(options.verify.maxFrames),
                                        "--max-replay-bytes", std::to_string(options.verify.maxBytes)};
    if (!options.verify.resources.empty()) {
        command.push_back("--resources");
        command.push_back(options.verify.resources);
    }
    return command;
}

int reverify(board::BoardStore& store, board::ReplayWorker& worker)
{
    int games = 0, failed = 0;
    store.forEachGame([&](const board::StoredGame& game) {
        ++games;
        const std::string problem = board::verdictProblem(worker.verify(game.replay), game.seed, game.mode, game.score);
        if (problem.empty()) {
            logLine("reverify: game " + std::to_string(game.id) + " ok (" + game.mode + " " +
                    std::to_string(game.score) + ")");
        } else {
            ++failed;
            logLine("reverify: game " + std::to_string(game.id) + " FAILED: " + problem);
        }
    });
    logLine("reverify: " + std::to_string(games) + " games, " + std::to_string(failed) + " failed");
    return failed == 0 ? 0 : 1;
}

board::BoardServer* running = nullptr;

void stopOnSignal(int)
{
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv)
{
    board::BoardOptions options;
    std::string error;
    if (!board::parseBoardOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tobrix-board: %s\n%s", error.c_str(), board::boardUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(board::boardUsage().c_str(), stdout);
        return 0;
    }
    if (options.verifyWorker) return board::runVerifyWorker(options.verify);
    if (!board::supportsDatabaseUrl(options.db, error)) {
        std::fprintf(stderr, "tobrix-board: --db: %s\n", error.c_str());
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<board::BoardStore> store;
    try {
        store = std::make_unique<board::BoardStore>(options.db);
    } catch (const std::exception& failure) {
        logLine(std::string("tobrix-board: ") + failure.what());
        return 1;
    }
    const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    board::ReplayWorker worker(workerCommand(options), options.worker,
                               options.workers > 0 ? options.workers : cores / 2);
    if (options.reverify) return reverify(*store, worker);

    board::BoardService service(*store, worker, options.service, logLine);
    board::BoardServer server(service, options.server, logLine);
    const int port = server.bind();
    if (port < 0) {
        logLine("tobrix-board: cannot listen on " + options.server.host + ":" + std::to_string(options.server.port));
        return 1;
    }
    // The address on standard output, so that a script or test starting it knows where it went.
    std::printf("tobrix-board: listening on http://%s:%d/\n", options.server.host.c_str(), port);
    std::fflush(stdout);
    running = &server;
    signal(SIGINT, stopOnSignal);
    signal(SIGTERM, stopOnSignal);
    const bool served = server.serve();
    running = nullptr;
    return served ? 0 : 1;
}
