// The board's HTTP/1.1 face (cpp-httplib): the API under /api/v1/, the built
// web page beside it (--page), and the limits every request meets on the way:
// body size (413), read and write timeouts, a whole-body deadline for slow
// senders, a rate limit per address (429), shared by every process on the database. Logs one line per API request
// without its query or body, so the player's secret is never written.
#pragma once

#include "BoardService.h"

#include <functional>
#include <memory>
#include <string>

namespace board {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;   // 0: any free port
    std::string page;  // folder of the built page; "" serves the API alone
    int threads = 32;
    std::size_t maxBodyBytes = 640 * 1024;          // a replay at its limit, as JSON text, with room
    int readTimeoutSeconds = 5;                     // between two reads of one request
    int bodySeconds = 20;                           // for a whole request body
    double readsPerMinute = 600, readsBurst = 120;  // per address; 0: no limit
    double ticketsPerMinute = 30, ticketsBurst = 10;
    double gamesPerMinute = 30, gamesBurst = 10;
    bool behindProxy = false;  // take the address from X-Real-IP (set by the proxy)
};

class BoardServer {
public:
    using Log = std::function<void(const std::string&)>;

    BoardServer(BoardService& service, ServerSettings settings, Log log);
    ~BoardServer();

    // Binds; the port bound (settings.port or the one picked), or -1.
    int bind();
    // Serves until stop(); false when it could not.
    bool serve();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace board
