/*
 * Plays each game against a leaderboard: a ticket fetched in the background brings a seed, poll()
 * arms that seed for the next game, gameBegan() checks that the game really started from it, and
 * gameEnded() sends the recording under that ticket. The ticket moves from comingTicket_ to armed_
 * to playing_ and is spent by one game. The background tasks work on copies and return values;
 * members, logging and arming are touched only by the thread that calls the methods. The stored
 * player secret and name come from loadBoardIdentity().
 */
#include "BoardClient.h"

#include "BoardName.h"

#include "engine/UserDefault.h"

#include <picojson.h>

#include <chrono>
#include <random>

namespace tobrix {
namespace {

const char* const kPlayerKey = "board_player";
const char* const kNameKey = "board_name";

// Malformed text and JSON that is not an object both give an empty object, so callers need only
// check the type of each field they look up.
picojson::object objectOf(const std::string& text)
{
    picojson::value value;
    if (!picojson::parse(value, text).empty() || !value.is<picojson::object>()) return {};
    return value.get<picojson::object>();
}

std::string randomHex(std::size_t digits)
{
    // Each digit keeps the low four bits of one draw, so 32 digits carry 128 bits.
    std::random_device random;
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < digits; ++at) text += hex[random() & 15];
    return text;
}

}  // namespace

bool splitBoardUrl(const std::string& url, std::string& host, int& port)
{
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) return false;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty() || rest.find('/') != std::string::npos) return false;
    const auto colon = rest.rfind(':');
    port = 80;
    host = rest;
    if (colon != std::string::npos) {
        host = rest.substr(0, colon);
        const std::string digits = rest.substr(colon + 1);
        // At most five digits keeps std::stoi within int; the range check at the end then turns
        // away values such as 99999.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        port = std::stoi(digits);
    }
    return !host.empty() && port > 0 && port < 65536;
}

BoardIdentity loadBoardIdentity(const std::string& chosenName)
{
    eng::UserDefault& settings = eng::UserDefault::instance();
    BoardIdentity identity{settings.getStringForKey(kPlayerKey), settings.getStringForKey(kNameKey)};
    // A missing or shortened secret is replaced and stored at once, so later runs present the same
    // player.
    if (identity.player.size() < 16) {
        identity.player = randomHex(32);
        settings.setStringForKey(kPlayerKey, identity.player);
    }
    // A chosen name that breaks the board's rule is passed over without a message, and the stored
    // name stays in force.
    if (!chosenName.empty() && boardNameProblem(chosenName).empty()) {
        identity.name = chosenName;
        settings.setStringForKey(kNameKey, identity.name);
    }
    if (!boardNameProblem(identity.name).empty()) {
        // Its own random digits: the shown name must tell nothing of the secret.
        identity.name = "Cat thief " + randomHex(4);
        settings.setStringForKey(kNameKey, identity.name);
    }
    settings.flush();
    return identity;
}

BoardClient::BoardClient(std::string url, std::string player, std::string name, Log log, ArmSeed armSeed)
    : url_(std::move(url)),
      player_(std::move(player)),
      name_(std::move(name)),
      log_(std::move(log)),
      armSeed_(std::move(armSeed))
{
    // rankingPage() adds its own slash, so one left here would be doubled.
    if (!url_.empty() && url_.back() == '/') url_.pop_back();
    splitBoardUrl(url_, host_, port_);
    std::string error;
    post_ = loadBoardHttp(error);
    if (!post_) log_("board: cannot load the board's requests (" + error + "); games stay on this computer");
}

BoardClient::~BoardClient()
{
    // The log callback still runs here, once for each unreported game, so whatever it writes to
    // must outlive this client. A ticket still on its way is waited for and dropped.
    if (comingTicket_) comingTicket_->wait();
    for (Sent& sent : sent_) log_(sent.answer.get());
}

std::string BoardClient::rankingPage() const { return url_ + "/#ranking"; }

void BoardClient::requestTicket()
{
    // Holding back while a ticket is armed keeps the seed already handed to the game paired with
    // its ticket.
    if (comingTicket_ || armed_) return;
    // The task captures copies instead of this, so it shares no member with the calling thread.
    // Every failure, from a missing module to a reply of the wrong shape, ends as nullopt.
    comingTicket_ =
        std::async(std::launch::async, [post = post_, host = host_, port = port_]() -> std::optional<BoardTicket> {
            BoardReply reply;
            if (!post || !post(host, port, "/api/v1/tickets", "", reply) || reply.status != 201) return std::nullopt;
            picojson::object answer = objectOf(reply.body);
            if (!answer["ticket"].is<std::string>() || !answer["seed"].is<double>()) return std::nullopt;
            return BoardTicket{answer["ticket"].get<std::string>(),
                               static_cast<std::uint32_t>(answer["seed"].get<double>())};
        });
}

void BoardClient::poll()
{
    // A zero wait only asks whether the answer is there, so a frame never stalls on the network.
    if (comingTicket_ && comingTicket_->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        armed_ = comingTicket_->get();
        // A future gives its value once; clearing it also lets requestTicket() ask again after a
        // failure.
        comingTicket_.reset();
        if (armed_) {
            armSeed_(armed_->seed);
            log_("board: ticket taken; the next game plays seed " + std::to_string(armed_->seed));
        } else {
            log_("board: " + url_ + " cannot be reached; games stay on this computer");
        }
    }
    for (auto at = sent_.begin(); at != sent_.end();) {
        if (at->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++at;
            continue;
        }
        log_(at->answer.get());
        at = sent_.erase(at);
    }
}

void BoardClient::gameBegan(std::uint32_t seed, std::uint64_t skipped)
{
    playing_.reset();
    // The board replays from the seed itself, so a game that starts after even one draw does not
    // count as the ticket's.
    if (armed_ && armed_->seed == seed && skipped == 0) playing_ = armed_;
    armed_.reset();  // the seed was used (or the game began otherwise): the next game takes a new one
}

void BoardClient::gameEnded(const std::string& mode, std::int64_t score, bool bestOrTotalChanged,
                            const std::string& recording)
{
    // Moving from an optional leaves it engaged, so the reset below is what stops a second call
    // from using the same ticket.
    std::optional<BoardTicket> ticket = std::move(playing_);
    playing_.reset();
    // Asked for before the early returns, so the next game gets its chance of a ticket even when
    // this one is not sent.
    requestTicket();
    if (!ticket) {
        log_("board: this game was played without a ticket; it stays on this computer");
        return;
    }
    if (!bestOrTotalChanged) return;
    picojson::object request;
    request["ticket"] = picojson::value(ticket->ticket);
    request["player"] = picojson::value(player_);
    request["name"] = picojson::value(name_);
    request["mode"] = picojson::value(mode);
    // JSON numbers are doubles here, which hold whole scores exactly up to 2^53.
    request["score"] = picojson::value(static_cast<double>(score));
    request["replay"] = picojson::value(recording);
    const std::string body = picojson::value(request).serialize();
    sent_.push_back(
        {std::async(std::launch::async, [post = post_, host = host_, port = port_, body, score]() -> std::string {
            BoardReply reply;
            if (!post || !post(host, port, "/api/v1/games", body, reply))
                return "board: the game of " + std::to_string(score) + " was not sent: no answer from the board";
            // An error reply without an object body still gets its line: the missing "error"
            // prints as null.
            picojson::object answer = objectOf(reply.body);
            if (reply.status == 201) {
                picojson::object rank =
                    answer["rank"].is<picojson::object>() ? answer["rank"].get<picojson::object>() : picojson::object{};
                return "board: the game of " + std::to_string(score) + " was accepted; rank " +
                       picojson::value(rank).serialize();
            }
            return "board: the game of " + std::to_string(score) + " was refused (" + std::to_string(reply.status) +
                   "): " + answer["error"].to_str();
        })});
}

}  // namespace tobrix
