/*
 * Puts BoardService on HTTP through cpp-httplib: each API route asks a limiter about the sender's
 * address, calls the service and turns its Reply into a JSON response. The constructor sets the
 * limits and routes; bind() then mounts the page folder and opens the port, and serve() has to
 * come after it. Handlers run on several pool threads at once and share one Impl, so the service,
 * the limiters and the log function are used concurrently. A std::exception from the service or a
 * limiter becomes a 503, one that escapes a handler a 500, and errors httplib raises itself get
 * their body afterwards.
 */
#include "BoardServer.h"

#include "BatchedRateLimiter.h"
#include "SharedRateLimiter.h"

#include <httplib.h>
#include <picojson.h>

#include <chrono>
#include <cstdio>

namespace board {
namespace {

const char* const kJson = "application/json; charset=utf-8";

// How often the reads each process let through go to the database (microseconds).
constexpr std::int64_t kReadsFlushEvery = 100'000;

bool isApi(const std::string& path) { return path.rfind("/api/", 0) == 0; }

// A retryAfter of 0 means there is no wait to announce, so the header is sent for a positive value
// only.
void answer(httplib::Response& response, const Reply& reply)
{
    response.status = reply.status;
    response.set_content(reply.body, kJson);
    if (reply.retryAfter > 0) response.set_header("Retry-After", std::to_string(reply.retryAfter));
}

// With gameRefused the body also carries "accepted": false, the form in which BoardService refuses
// a game.
std::string errorBody(const std::string& error, bool gameRefused = false)
{
    picojson::object object;
    if (gameRefused) object["accepted"] = picojson::value(false);
    object["error"] = picojson::value(error);
    return safeJson(picojson::value(object).serialize());
}

}  // namespace

struct BoardServer::Impl {
    // The parameter is moved from before the limiters are built, so they read this->settings; a
    // bare settings here would name the moved-from parameter. Members are initialised in the order
    // of their declaration, so settings and log have to stay declared above the limiters.
    Impl(BoardService& service, ServerSettings settings, Log log)
        : service(service),
          settings(std::move(settings)),
          log(std::move(log)),
          reads(service.store(), "reads", this->settings.readsPerMinute, this->settings.readsBurst, kReadsFlushEvery,
                this->log),
          tickets(service.store(), "tickets", this->settings.ticketsPerMinute, this->settings.ticketsBurst),
          games(service.store(), "games", this->settings.gamesPerMinute, this->settings.gamesBurst)
    {}

    // The result is the key the address limiters count under. Without behindProxy the header is
    // ignored, since a client can put any value in it and would so choose its own key.
    std::string addressOf(const httplib::Request& request) const
    {
        if (settings.behindProxy && request.has_header("X-Real-IP")) return request.get_header_value("X-Real-IP");
        return request.remote_addr;
    }

    // Runs a request against the store: a failing database is a 503 and a line.
    template <class Body>
    void guarded(httplib::Response& response, Body&& body)
    {
        try {
            answer(response, body());
        } catch (const std::exception& error) {
            storageFailed(response, error);
        }
    }

    void storageFailed(httplib::Response& response, const std::exception& error)
    {
        log(std::string("board: storage failed: ") + error.what());
        answer(response, Reply{503, errorBody("the board's storage is unavailable; try again later")});
    }

    // The address's limit, checked in the database: failing there is a 503 as for any request.
    template <class Limiter>
    bool admit(Limiter& limiter, const httplib::Request& request, httplib::Response& response)
    {
        // On false the response is already written, as a 429 or a 503, and the handler has only to
        // return.
        int retryAfter = 0;
        try {
            if (limiter.allow(addressOf(request), retryAfter)) return true;
        } catch (const std::exception& error) {
            storageFailed(response, error);
            return false;
        }
        answer(response, Reply{429, errorBody("too many requests from this address; try again later"), retryAfter});
        return false;
    }

    void routes()
    {
        http.Post("/api/v1/tickets", [this](const httplib::Request& request, httplib::Response& response) {
            if (!admit(tickets, request, response)) return;
            guarded(response, [&] { return service.issueTicket(); });
        });
        http.Post("/api/v1/games", [this](const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& reader) {
            // The body is read before the limiter is asked, so one that is too big or too slow is
            // refused without counting against the address's games.
            std::string body;
            if (!readBody(reader, body, response)) return;
            if (!admit(games, request, response)) return;
            guarded(response, [&] { return service.submitGame(body); });
        });
        http.Get(R"(/api/v1/boards/([^/]*))", [this](const httplib::Request& request, httplib::Response& response) {
            if (!admit(reads, request, response)) return;
            // A missing parameter comes back from httplib as an empty text, which readBoard takes
            // as not given.
            guarded(response, [&] {
                return service.readBoard(request.matches[1], request.get_param_value("limit"),
                                         request.get_param_value("player"));
            });
        });
    }

    // The whole body within its deadline and size, however slowly it comes.
    bool readBody(const httplib::ContentReader& reader, std::string& body, httplib::Response& response)
    {
        // The read timeout alone would let a sender go on for long: with the defaults, a piece
        // every 4 seconds never meets the 5-second timeout, but the first piece to arrive after 20
        // seconds ends the request here. The steady clock keeps changes of the system time out of
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings.bodySeconds);
        bool tooBig = false, tooSlow = false;
        const bool read = reader([&](const char* data, std::size_t length) {
            // Tested before appending, so body never grows past the limit; a body of exactly
            // maxBodyBytes is accepted.
            if (body.size() + length > settings.maxBodyBytes) {
                tooBig = true;
                return false;
            }
            body.append(data, length);
            if (std::chrono::steady_clock::now() > deadline) {
                tooSlow = true;
                return false;
            }
            return true;
        });
        // Size goes first: stopping the reader from the callback makes read false as well, and a
        // body that is too big would otherwise be answered as too slow.
        if (tooBig || response.status == 413) {  // the size counted here, or its length announced

            answer(response, Reply{413, errorBody("the request is too large", true)});
            return false;
        }
        if (tooSlow || !read) {
            answer(response, Reply{408, errorBody("the request body came too slowly", true)});
            // The rest of the body may still be on its way, so the client is told not to use this
            // connection for another request.
            response.set_header("Connection", "close");
            return false;
        }
        return true;
    }

    void limits()
    {
        // httplib takes ownership of the pool it gets here. A connection holds one of its threads
        // while open, which is why the keep-alive timeout below is short: an idle client gives its
        // thread back after 5 seconds.
        http.new_task_queue = [threads = settings.threads] {
            return new httplib::ThreadPool(static_cast<std::size_t>(threads));
        };
        http.set_payload_max_length(settings.maxBodyBytes);
        http.set_read_timeout(settings.readTimeoutSeconds, 0);
        http.set_write_timeout(5, 0);
        http.set_keep_alive_timeout(5);
        http.set_keep_alive_max_count(1000);
        http.set_tcp_nodelay(true);
        http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
        http.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            // Board answers change with every game: no cache, the page's service worker included, keeps them.
            if (isApi(request.path)) response.set_header("Cache-Control", "no-store");
        });
        // httplib calls this for statuses from 400 up, those written by answer() included. A body
        // already there is kept for API paths; only an empty one, as when httplib refuses a
        // request before any handler ran, is filled in.
        http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
            if (!isApi(request.path) && response.status == 404) {
                response.set_content("not found\n", "text/plain");
                return;
            }
            if (response.body.empty()) {
                const char* what = response.status == 413   ? "the request is too large"
                                   : response.status == 404 ? "no such resource"
                                   : response.status == 400 ? "the request is malformed"
                                                            : "the request failed";
                response.set_content(errorBody(what), kJson);
            }
        });
        // Reached by what guarded() and admit() do not catch, for example a failure while
        // readBody() collects the body.
        http.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            log("board: a request failed inside the server");
            answer(response, Reply{500, errorBody("the board failed; try again later")});
        });
        http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            if (isApi(request.path))
                log("board: " + request.method + " " + request.path + " " + std::to_string(response.status));
        });
    }

    // Called from bind() and not from the constructor, so that a folder that cannot be mounted is
    // reported as a failed bind. No folder is no failure: the API is then served alone.
    bool page()
    {
        if (settings.page.empty()) return true;
        http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        http.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        http.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        // Revalidated on every load, so a new build is seen at once (the service worker keeps its own copies).
        // The cookie tells the page that its leaderboard is here (board.js looks before it takes a ticket).
        if (http.set_mount_point(
                "/", settings.page,
                {{"Cache-Control", "no-cache"}, {"Set-Cookie", "tobrix-board=1; Path=/; SameSite=Strict"}}))
            return true;
        log("board: the page folder " + settings.page + " cannot be served");
        return false;
    }

    BoardService& service;
    ServerSettings settings;
    Log log;
    BatchedRateLimiter reads;
    SharedRateLimiter tickets, games;
    // Declared last and so destroyed first: its handlers hold this and use the limiters, settings
    // and log above.
    httplib::Server http;
};

BoardServer::BoardServer(BoardService& service, ServerSettings settings, Log log)
    : impl_(std::make_unique<Impl>(service, std::move(settings), std::move(log)))
{
    impl_->limits();
    impl_->routes();
}

BoardServer::~BoardServer() = default;

int BoardServer::bind()
{
    // The page is mounted before the port opens. With port 0 httplib returns the port it picked,
    // or -1; bind_to_port only tells whether it worked, so the configured port is returned in its
    // place.
    if (!impl_->page()) return -1;
    if (impl_->settings.port == 0) return impl_->http.bind_to_any_port(impl_->settings.host);
    return impl_->http.bind_to_port(impl_->settings.host, impl_->settings.port) ? impl_->settings.port : -1;
}

// Needs a successful bind() first, and keeps its caller until the server stops, so stop() has to
// come from elsewhere.
bool BoardServer::serve() { return impl_->http.listen_after_bind(); }

void BoardServer::stop() { impl_->http.stop(); }

}  // namespace board
