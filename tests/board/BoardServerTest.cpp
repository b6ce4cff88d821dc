// The board program itself, on SQLite and on PostgreSQL: its API, and hostile
// requests, each answered with a 4xx while the server goes on serving.
#include "BoardStore.h"
#include "BoardTestSupport.h"
#include "Files.h"
#include "RunProgram.h"
#include "SharedRateLimiter.h"

#include <httplib.h>
#include <picojson.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Every request built by gameRequest carries this secret, so all games in these tests belong to
// one player unless a test replaces it.
const char* const kSecret = "0123456789abcdef0123456789abcdef";

// Text that is not a JSON object gives an empty object. Looking up a field in it then yields null,
// so a bad answer shows up as a failed comparison in the test and not as an exception.
picojson::object jsonOf(const std::string& text)
{
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    if (!error.empty() || !value.is<picojson::object>()) return {};
    return value.get<picojson::object>();
}

// A real recorded game, made once by tobrix-sim: a short game from seed 3, one treat captured.
const std::string& recordedGame()
{
    // The static runs the simulator on the first call only, and later tests in the same run reuse
    // the text. Mode short, seed 3 and score 1 belong to this recording: a request that sends it
    // has to name that mode and score, with a ticket for that seed.
    static const std::string recording = [] {
        static testsupport::TempFolder folder("tobrix-board-game");
        folder.write("game.sim", "options --platform android --size 320x480\n"
                                 "game short 3 0\n"
                                 "wait 5\n"
                                 "down 273 81\n"
                                 "drag 273 81 273 30 1\n"
                                 "frames 2\n"
                                 "wait 62\n");
        // The script and the recording are named relative to the folder, hence the cd.
        // TOBRIX_SIM_EXE has to be a string literal, as it is joined with its neighbours at
        // compile time.
        testsupport::runProgram("cd '" + folder.path() + "' && '" TOBRIX_SIM_EXE "' --record-game game.rec game.sim",
                                folder / "sim.log");
        return testsupport::readFile(folder / "game.rec");
    }();
    return recording;
}

// The defaults make a well-formed request whose replay is no recording. That is enough for tests
// about tickets, names and limits, which end in a refusal anyway; only tests of accepted games
// pass recordedGame().
std::string gameRequest(const std::string& ticket, const std::string& name = "Ann",
                        const std::string& replay = "not a recording", const std::string& mode = "endless",
                        int score = 3)
{
    picojson::object object;
    object["ticket"] = picojson::value(ticket);
    object["player"] = picojson::value(kSecret);
    object["name"] = picojson::value(name);
    object["mode"] = picojson::value(mode);
    object["score"] = picojson::value(static_cast<double>(score));
    object["replay"] = picojson::value(replay);
    return picojson::value(object).serialize();
}

// Each test runs against a database of its own, of the kind named by the parameter, and starts one
// or more board processes on it. What a test sees after a process is replaced, or through a second
// one, therefore comes from that database.
class BoardServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        database = std::make_unique<boardtest::TestDatabase>(GetParam());
        // An empty URL means this kind of database cannot be used here. Skipping in SetUp also
        // keeps the test's body from running, so the bodies can rely on a usable URL.
        if (database->url().empty()) GTEST_SKIP() << database->skipReason();
    }

    std::unique_ptr<boardtest::BoardProcess> start(std::vector<std::string> extra = {})
    {
        // Port 0 lets the system choose a free port, so several processes can run side by side;
        // the tests ask port() for the real one. The short read timeout keeps the test with the
        // stalled request from waiting long.
        std::vector<std::string> arguments = {"--db", database->url(), "--port", "0", "--read-timeout", "1"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        auto process = std::make_unique<boardtest::BoardProcess>(arguments);
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a pointer. The log is printed because it is the likeliest place to find why the
        // process did not start.
        EXPECT_GT(process->port(), 0) << process->log();
        return process;
    }

    // Any answer but 201 gives an empty string, a 429 included; the rate limit test counts tickets
    // by that. Each call opens a client of its own.
    std::string ticketFrom(int port)
    {
        httplib::Client client("127.0.0.1", port);
        const auto reply = client.Post("/api/v1/tickets", "", "application/json");
        if (!reply || reply->status != 201) return "";
        return jsonOf(reply->body)["ticket"].to_str();
    }

    // The server still answers a board read as it should.
    void expectServing(int port)
    {
        httplib::Client client("127.0.0.1", port);
        const auto reply = client.Get("/api/v1/boards/endless");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }

    // As a member of the fixture this outlives the board processes, which are locals of the test
    // bodies and are destroyed first.
    std::unique_ptr<boardtest::TestDatabase> database;
};

TEST_P(BoardServerTest, TicketsAreFreshEachTimeAndBoardsReadEmpty)
{
    auto board = start();
    httplib::Client client("127.0.0.1", board->port());
    const auto first = client.Post("/api/v1/tickets", "", "application/json");
    const auto second = client.Post("/api/v1/tickets", "", "application/json");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 201);
    auto one = jsonOf(first->body), two = jsonOf(second->body);
    EXPECT_TRUE(one["seed"].is<double>());
    EXPECT_EQ(one["ticket"].to_str().size(), 32u);
    EXPECT_NE(one["ticket"].to_str(), two["ticket"].to_str());
    // An answer kept by a cache could hand the same ticket to two games, and the second would be
    // refused as used.
    EXPECT_EQ(first->get_header_value("Cache-Control"), "no-store");

    for (const char* name : {"endless", "short", "total"}) {
        const auto read = client.Get((std::string("/api/v1/boards/") + name + "?limit=5&player=" + kSecret).c_str());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 200) << name;
        auto body = jsonOf(read->body);
        EXPECT_TRUE(body["entries"].is<picojson::array>()) << read->body;
        EXPECT_TRUE(body["you"].is<picojson::null>()) << read->body;
    }
}

TEST_P(BoardServerTest, AGameIsRefusedWithTheReasonWhenItsTicketIsNoGood)
{
    auto board = start();
    httplib::Client client("127.0.0.1", board->port());
    const auto unknown = client.Post("/api/v1/games", gameRequest("no such ticket"), "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 422);
    auto body = jsonOf(unknown->body);
    EXPECT_EQ(body["accepted"].to_str(), "false");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the reason and leaves the rest of the wording free.
    EXPECT_EQ(body["error"].to_str().rfind("ticket unknown", 0), 0u) << unknown->body;

    const std::string ticket = ticketFrom(board->port());
    // The ticket is spent even though the replay is refused: the same request sent again below
    // gets \"ticket used\" and not \"replay damaged\" a second time. A ticket is thus good for one
    // attempt, whatever comes of it.
    const auto damaged = client.Post("/api/v1/games", gameRequest(ticket), "application/json");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->status, 422);
    EXPECT_EQ(jsonOf(damaged->body)["error"].to_str().rfind("replay damaged", 0), 0u) << damaged->body;
    const auto reused = client.Post("/api/v1/games", gameRequest(ticket), "application/json");
    ASSERT_TRUE(reused);
    EXPECT_EQ(jsonOf(reused->body)["error"].to_str().rfind("ticket used", 0), 0u) << reused->body;
}

TEST_P(BoardServerTest, HostileRequestsGetA4xxAndTheServerGoesOn)
{
    auto board = start({"--max-replay-bytes", "1000"});
    httplib::Client client("127.0.0.1", board->port());
    const std::string ticket = ticketFrom(board->port());
    // Malformed requests get 400, while a replay of 2000 bytes against the limit of 1000 is a
    // well-formed request for a game that is refused, so 422. The name with the control character
    // is written as two literals because a hex escape takes in every hex digit that follows, and b
    // is one.
    const struct {
        const char* what;
        std::string body;
        int status;
    } posts[] = {
        {"not JSON", "{\"ticket\": ", 400},
        {"not an object", "[1, 2, 3]", 400},
        {"nested deep", std::string(100, '[') + std::string(100, ']'), 400},
        {"a number for the name", "{\"ticket\":\"t\",\"player\":\"" + std::string(kSecret) + "\",\"name\":5}", 400},
        {"a name too long", gameRequest(ticket, std::string(40, 'x')), 400},
        {"a control character in the name",
         gameRequest(ticket, "a\x01"
                             "b"),
         400},
        {"a replay beyond the limit", gameRequest(ticket, "Ann", std::string(2000, 'r')), 422},
        {"a body beyond the limit", std::string(1 << 20, ' '), 413},
    };
    for (const auto& post : posts) {
        const auto reply = client.Post("/api/v1/games", post.body, "application/json");
        ASSERT_TRUE(reply) << post.what;
        EXPECT_EQ(reply->status, post.status) << post.what << ": " << reply->body;
        // Even the 400 and 413 answers carry a JSON body with accepted set to false, so a client
        // can read every refusal of a game the same way.
        EXPECT_EQ(jsonOf(reply->body)["accepted"].to_str(), "false") << post.what;
    }
    // An unknown board name is a 404, a bad parameter on a known board a 400. The limit that
    // starts with 1 and goes on with other text shows that the whole value must be a number, not
    // just its beginning.
    const struct {
        const char* path;
        int status;
    } gets[] = {
        {"/api/v1/boards/weekly", 404},
        {"/api/v1/boards/endless%27%20OR%201=1", 404},
        {"/api/v1/boards/endless?limit=0", 400},
        {"/api/v1/boards/endless?limit=100000", 400},
        {"/api/v1/boards/endless?limit=1;DROP%20TABLE%20players", 400},
        {"/api/v1/boards/total?player=%27%20OR%201=1%20--", 400},
        {"/api/v1/nothing", 404},
    };
    for (const auto& get : gets) {
        const auto reply = client.Get(get.path);
        ASSERT_TRUE(reply) << get.path;
        EXPECT_EQ(reply->status, get.status) << get.path;
    }
    // Requests no client library sends: a huge announced body, a header line
    // beyond any limit, a body that stops coming.
    bool closed = false;
    // No body is sent at all, so the 413 has to come from the announced length alone. A server
    // that waited for the body first would not give this answer.
    EXPECT_EQ(boardtest::statusOf(boardtest::rawExchange(
                  board->port(),
                  "POST /api/v1/games HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 99999999999\r\n\r\n",
                  10000, closed)),
              413);
    const std::string hugeHeader =
        "GET /api/v1/boards/total HTTP/1.1\r\nConnection: close\r\nX: " + std::string(100000, 'h') + "\r\n\r\n";
    const int headerStatus = boardtest::statusOf(boardtest::rawExchange(board->port(), hugeHeader, 10000, closed));
    // No status (0) passes as well as a 4xx: a server that closes while input is still unread may
    // reset the connection, and its answer can be lost on the way. The connection must be closed
    // in either case.
    EXPECT_TRUE(headerStatus == 0 || (headerStatus >= 400 && headerStatus < 500)) << headerStatus;
    EXPECT_TRUE(closed);
    const std::string stalled =
        "POST /api/v1/games HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 500\r\n\r\n{\"ticket\": \"" +
        ticket;
    // The request announces 500 bytes and stops after 44, the opening text and a ticket of 32
    // characters. Only the closing is checked, not which status, if any, comes before it.
    boardtest::rawExchange(board->port(), stalled, 20000, closed);
    EXPECT_TRUE(closed) << "a client that stops sending is let go after the read timeout";
    expectServing(board->port());
    EXPECT_TRUE(board->running());
}

TEST_P(BoardServerTest, TooManyRequestsFromOneAddressAre429)
{
    // The two limits are counted apart: tickets are still given out after the reads are used up.
    // At 10 a minute a read comes back every 6 s, so the exact counts below rely on the twenty
    // reads being done sooner than that.
    auto board = start({"--reads-per-minute", "10", "--tickets-per-minute", "5"});
    httplib::Client client("127.0.0.1", board->port());
    int served = 0, limited = 0;
    std::string retryAfter;
    for (int i = 0; i < 20; ++i) {
        const auto reply = client.Get("/api/v1/boards/short");
        ASSERT_TRUE(reply);
        if (reply->status == 200) ++served;
        if (reply->status == 429) {
            ++limited;
            retryAfter = reply->get_header_value("Retry-After");
        }
    }
    EXPECT_EQ(served, 10);  // the burst
    EXPECT_EQ(limited, 10);
    EXPECT_FALSE(retryAfter.empty());
    int tickets = 0;
    // Every ticketFrom call uses a new connection, so the limit has to go by the address and not
    // by the connection.
    for (int i = 0; i < 10; ++i) tickets += !ticketFrom(board->port()).empty();
    EXPECT_EQ(tickets, 5);
}

TEST_P(BoardServerTest, TooManyGamesFromOnePlayerAre429WhateverTheAddress)
{
    // With 0 the limit for each address is off, which leaves the player's limit as the only one
    // that can answer 429. Games refused for their ticket count against it too: the first three
    // get 422 and still use up the burst.
    auto board = start({"--games-per-minute", "0", "--player-games-per-minute", "3"});
    httplib::Client client("127.0.0.1", board->port());
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        const auto reply = client.Post("/api/v1/games", gameRequest("no such ticket"), "application/json");
        ASSERT_TRUE(reply);
        statuses.push_back(reply->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{422, 422, 422, 429, 429}));  // a burst of three, then held back
    // gameRequest always writes kSecret, so the finished request is parsed and its player
    // replaced. Everything else stays the same, the address included, and the different outcome
    // can only come from the player.
    const std::string other = gameRequest("no such ticket");
    picojson::value another;
    picojson::parse(another, other);
    another.get<picojson::object>()["player"] = picojson::value("another-player-secret-0000");
    const auto otherPlayer = client.Post("/api/v1/games", another.serialize(), "application/json");
    ASSERT_TRUE(otherPlayer);
    EXPECT_EQ(otherPlayer->status, 422);  // another player is not held back
}

TEST_P(BoardServerTest, ThePlayersSecretIsNeverLogged)
{
    auto board = start();
    httplib::Client client("127.0.0.1", board->port());
    // The secret reaches the server in two ways, in the body of this request and in the query of
    // the next, where logging the full URL would give it away.
    client.Post("/api/v1/games", gameRequest(ticketFrom(board->port())), "application/json");
    client.Get((std::string("/api/v1/boards/total?player=") + kSecret).c_str());
    board->stop();  // every line it logged is written
    const std::string log = board->log();
    // This line has to be found first: with an empty log, the check that the secret is absent
    // would pass without proving anything.
    EXPECT_NE(log.find("board: POST /api/v1/games 422"), std::string::npos) << log;
    EXPECT_EQ(log.find(kSecret), std::string::npos) << log;
}

TEST_P(BoardServerTest, ServesTheBuiltPageBesideTheApi)
{
    testsupport::TempFolder page("tobrix-board-page");
    page.write("index.html", "<!doctype html><title>tobrix</title>");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // already end.
    page.write("index.wasm", std::string("\0asm", 4));
    auto board = start({"--page", page.path()});
    httplib::Client client("127.0.0.1", board->port());
    const auto index = client.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("tobrix"), std::string::npos);
    const auto wasm = client.Get("/index.wasm");
    ASSERT_TRUE(wasm);
    // Browsers compile WebAssembly while it downloads only if it comes with this type.
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    const auto outside = client.Get("/../../etc/passwd");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404);
}

TEST_P(BoardServerTest, AcceptedGamesShowOnTheBoardsWithTheirNamesAsText)
{
    // If the simulator failed, the test stops here and shows what it recorded, instead of failing
    // later on a refused game.
    ASSERT_NE(recordedGame().find("game short 3 0"), std::string::npos) << recordedGame();
    const struct {
        std::string name;
        const char* escaped;  // how the name appears in the answer's text
    } players[] = {
        {"<b>Ann</b>", "\\u003cb\\u003eAnn\\u003c\\/b\\u003e"},
        {"'; DROP TABLE x", "'; DROP TABLE x"},
        {"a\"b\\c & d", "a\\\"b\\\\c \\u0026 d"},
    };
    for (const auto& player : players) {
        // The process is local to the loop, so each round ends it and starts another on the same
        // database. The seed must be 3 again each time because the recording was played from it,
        // and the games of earlier rounds stay on the boards.
        auto board = start({"--ticket-seeds-from", "3"});  // a fresh process: its first ticket plays seed 3
        httplib::Client client("127.0.0.1", board->port());
        // The answer to a game waits until its recording has been checked, so this client is given
        // more time than a plain read needs.
        client.set_read_timeout(60, 0);
        const auto reply = client.Post("/api/v1/games",
                                       gameRequest(ticketFrom(board->port()), player.name, recordedGame(), "short", 1),
                                       "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 201) << reply->body;
        auto body = jsonOf(reply->body);
        EXPECT_EQ(body["accepted"].to_str(), "true");
        EXPECT_EQ(body["rank"].get("short").to_str(), "1");
        EXPECT_EQ(body["rank"].get("total").to_str(), "1");

        const auto read = client.Get((std::string("/api/v1/boards/short?player=") + kSecret).c_str());
        ASSERT_TRUE(read);
        EXPECT_NE(read->body.find(player.escaped), std::string::npos) << read->body;
        auto shown = jsonOf(read->body);
        ASSERT_TRUE(shown["entries"].is<picojson::array>());
        ASSERT_EQ(shown["entries"].get<picojson::array>().size(), 1u);  // one player's best, the newest name
        // Parsed again, the name is exactly what was sent: the escapes belong to the answer's text
        // and not to the stored name.
        EXPECT_EQ(shown["entries"].get(0).get("name").to_str(), player.name);
        EXPECT_EQ(shown["you"].get("rank").to_str(), "1");
        EXPECT_EQ(shown["you"].get("score").to_str(), "1");
    }
    // This process has taken no game itself, so the total of 1 + 1 + 1 = 3 must come from the
    // database.
    auto board = start();
    httplib::Client client("127.0.0.1", board->port());
    const auto total = client.Get("/api/v1/boards/total");
    ASSERT_TRUE(total);
    EXPECT_NE(total->body.find("\"score\":3"), std::string::npos) << total->body;  // every game, one player
}

// Nothing a board process keeps is needed by another: a ticket one issues,
// another takes the game for, and the first then shows it and knows the ticket used.
TEST_P(BoardServerTest, TwoBoardProcessesOnOneDatabaseServeTheSameBoards)
{
    auto first = start({"--ticket-seeds-from", "3"});
    // The second process numbers its own seeds from 500, so it cannot have issued a ticket for
    // seed 3. To accept the recording it has to learn the seed from the shared database.
    auto second = start({"--ticket-seeds-from", "500"});
    const std::string ticket = ticketFrom(first->port());
    httplib::Client toSecond("127.0.0.1", second->port()), toFirst("127.0.0.1", first->port());
    toSecond.set_read_timeout(60, 0);
    const auto accepted =
        toSecond.Post("/api/v1/games", gameRequest(ticket, "Ann", recordedGame(), "short", 1), "application/json");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 201) << accepted->body;
    const auto shown = toFirst.Get("/api/v1/boards/short");
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->body.find("\"name\":\"Ann\""), std::string::npos) << shown->body;
    const auto reused =
        toFirst.Post("/api/v1/games", gameRequest(ticket, "Ann", recordedGame(), "short", 1), "application/json");
    ASSERT_TRUE(reused);
    EXPECT_EQ(jsonOf(reused->body)["error"].to_str().rfind("ticket used", 0), 0u) << reused->body;
}

// Behind a proxy the limits hold for all processes together: an address
// that used its burst on one process has none left on the other, a flood
// over both gets 429s while another address is served all along and both
// processes stay up, and a player's games are limited across processes alike.
TEST_P(BoardServerTest, LimitsHoldAcrossProcessesAndAFloodHoldsBackNoOneElse)
{
    // At one a minute nothing comes back while the test runs, so the bursts alone decide: ten
    // reads for an address and three games for a player. Behind a proxy the address is taken from
    // X-Real-IP, which lets one machine play several clients.
    const std::vector<std::string> limits = {
        "--behind-proxy", "--reads-per-minute", "1", "--games-per-minute", "0", "--player-games-per-minute", "1"};
    auto first = start(limits);
    auto second = start(limits);
    const int ports[2] = {first->port(), second->port()};
    const httplib::Headers flooder = {{"X-Real-IP", "203.0.113.7"}};
    const auto readAs = [](int port, const httplib::Headers& from) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        const auto reply = client.Get("/api/v1/boards/endless", from);
        return reply ? reply->status : 0;
    };

    for (int i = 0; i < 10; ++i) EXPECT_EQ(readAs(ports[0], flooder), 200) << i;  // the burst
    EXPECT_EQ(readAs(ports[0], flooder), 429);
    board::BoardStore database(this->database->url());
    const auto sent = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Until the first process has sent all ten reads: at one a minute, the
    // bucket is full again ten minutes after them (nine at least, after the wait).
    const auto allTenSent = [&] {
        // Each read puts the time the bucket is full off by 60 s. Nine reads reach at most 540 s
        // ahead, which is not more than nine minutes; ten reach 600 s, less the time since they
        // were made. The wait of at most 20 s stays well inside the 60 s this leaves.
        return database.bucketFullAt("reads 203.0.113.7") - board::epochMicros() > 9 * 60 * 1'000'000LL;
    };
    while (!allTenSent() && std::chrono::steady_clock::now() < sent)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(allTenSent());
    EXPECT_EQ(readAs(ports[1], flooder), 429) << "the burst was used on the other process\n" << second->log();

    std::atomic<int> served{0}, limited{0}, failed{0}, oddStatus{-1};
    std::atomic<bool> politeDone{false};
    std::vector<std::thread> flood;
    for (int i = 0; i < 4; ++i)
        flood.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", ports[i % 2]);
            client.set_keep_alive(true);
            // Each thread sends at least 250 requests and goes on until the polite client is done,
            // so its reads are made under load throughout. Four threads make at least 1000
            // requests, the number expected to be limited below.
            for (int sent = 0; sent < 250 || !politeDone; ++sent) {
                const auto reply = client.Get("/api/v1/boards/endless", flooder);
                const int status = reply ? reply->status : 0;
                (status == 200 ? served : status == 429 ? limited : failed) += 1;
                // Keeps the last unexpected status for the failure message; 0 there means no
                // answer came at all, and -1 that none was unexpected.
                if (status != 200 && status != 429) oddStatus = status;
            }
        });
    while (limited < 200 && failed == 0) std::this_thread::yield();  // the flood is on
    std::vector<int> polite;
    // Eight reads stay within the burst of ten even when both processes count them together, so a
    // 429 here could only be the flood's doing.
    for (int i = 0; i < 8; ++i) polite.push_back(readAs(ports[i % 2], {{"X-Real-IP", "198.51.100.1"}}));
    // This has to be set before the joins, as the flooding threads do not end without it.
    politeDone = true;
    for (std::thread& client : flood) client.join();
    EXPECT_EQ(polite, std::vector<int>(8, 200)) << first->log() << second->log();
    EXPECT_EQ(failed.load(), 0) << "one answered " << oddStatus << "\n" << first->log() << second->log();
    EXPECT_EQ(served.load(), 0);  // the next read comes a minute after the burst
    EXPECT_GE(limited.load(), 1000);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());

    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        httplib::Client client("127.0.0.1", ports[i % 2]);
        // Every request comes from another address, so only the player's secret ties them
        // together. The first process gets three of the five and the second two; counted
        // separately, both would stay within the burst of three, and only a shared count refuses
        // the last two.
        const auto reply = client.Post("/api/v1/games", {{"X-Real-IP", "192.0.2." + std::to_string(i)}},
                                       gameRequest("no such ticket"), "application/json");
        ASSERT_TRUE(reply);
        statuses.push_back(reply->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{422, 422, 422, 429, 429}));  // one burst of three for the player
}

// Each test runs once for each name; SetUp hands the name to TestDatabase, and a kind that is not
// available is reported as skipped.
INSTANTIATE_TEST_SUITE_P(Databases, BoardServerTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
