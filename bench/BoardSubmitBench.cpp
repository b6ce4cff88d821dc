// board_submit_bench PORT GAMES CONCURRENCY: verified submissions per second.
// Each of CONCURRENCY clients takes a ticket and sends a 60-second short game
// played from its seed (no touch: the minute runs out at score 0), so every
// game is replayed in full by the board's workers; bench/board-verify.sh runs it.
#include <httplib.h>
#include <picojson.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string shortGameFrom(double seed)
{
    // 3700 frames of 1/60 s: the sixty seconds of play after the lead-in, and the game over.
    return "options --platform android --size 640x960\ngame short " + std::to_string(static_cast<long long>(seed)) +
           " 0\nframes 3700\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: board_submit_bench PORT GAMES CONCURRENCY\n");
        return 2;
    }
    const int port = std::atoi(argv[1]), games = std::atoi(argv[2]), clients = std::atoi(argv[3]);
    std::atomic<int> next{0}, accepted{0}, refused{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client)
        threads.emplace_back([&, client] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(120, 0);
            const std::string player = "benchplayer" + std::to_string(1000000 + client) + "xxxxxxxx";
            while (next++ < games) {
                const auto ticket = http.Post("/api/v1/tickets", "", "application/json");
                picojson::value issued;
                if (!ticket || ticket->status != 201 || !picojson::parse(issued, ticket->body).empty()) {
                    ++refused;
                    continue;
                }
                picojson::object request;
                request["ticket"] = issued.get("ticket");
                request["player"] = picojson::value(player);
                request["name"] = picojson::value("Bench");
                request["mode"] = picojson::value("short");
                request["score"] = picojson::value(0.0);
                request["replay"] = picojson::value(shortGameFrom(issued.get("seed").get<double>()));
                const auto reply = http.Post("/api/v1/games", picojson::value(request).serialize(), "application/json");
                (reply && reply->status == 201 ? accepted : refused) += 1;
            }
        });
    for (std::thread& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("submissions: %d accepted, %d refused in %.2f s: %.1f verified 60-second games/s (%d clients)\n",
                accepted.load(), refused.load(), seconds, accepted.load() / seconds, clients);
    return refused.load() == 0 ? 0 : 1;
}
