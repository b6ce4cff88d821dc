#include "PackedMoves.h"

#include <cmath>

namespace tobrix {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A float holds every integer below 2^24 exactly; grid points stay below it.
constexpr std::int64_t kGridLimit = std::int64_t(1) << 23;
constexpr std::int64_t kMaxFramesBefore = 10000000;
// The first byte of a move in its long form (with bit 0: a frame count follows).
constexpr unsigned char kLongMove = 0x80;

std::uint64_t zigzag(std::int64_t v)
{
    return v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1 : static_cast<std::uint64_t>(v) << 1;
}

std::int64_t unzigzag(std::uint64_t v)
{
    return (v & 1) ? -static_cast<std::int64_t>(v >> 1) - 1 : static_cast<std::int64_t>(v >> 1);
}

// Base64 of a byte stream, written as the bytes come.
class Base64Out {
public:
    explicit Base64Out(std::string& text) : text_(text) {}
    void put(unsigned char byte)
    {
        bits_ = (bits_ << 8) | byte;
        held_ += 8;
        while (held_ >= 6) {
            held_ -= 6;
            text_.push_back(kAlphabet[(bits_ >> held_) & 63]);
        }
    }
    void putVarint(std::uint64_t v)
    {
        while (v >= 0x80) {
            put(static_cast<unsigned char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        put(static_cast<unsigned char>(v));
    }
    // The last bits, padded with zeros to a character.
    void finish()
    {
        if (held_ > 0) text_.push_back(kAlphabet[(bits_ << (6 - held_)) & 63]);
        held_ = 0;
    }

private:
    std::string& text_;
    unsigned bits_ = 0;
    int held_ = 0;
};

bool getVarint(const std::string& bytes, std::size_t& at, std::uint64_t& v)
{
    v = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool onMoveGrid(eng::Point p, std::int64_t& gridX, std::int64_t& gridY)
{
    const double x = static_cast<double>(p.x) * kMoveGrid, y = static_cast<double>(p.y) * kMoveGrid;
    if (!(std::fabs(x) < kGridLimit && std::fabs(y) < kGridLimit)) return false;
    if (x != std::floor(x) || y != std::floor(y)) return false;
    gridX = static_cast<std::int64_t>(x);
    gridY = static_cast<std::int64_t>(y);
    return true;
}

eng::Point fromMoveGrid(std::int64_t gridX, std::int64_t gridY)
{
    return {static_cast<float>(gridX) / kMoveGrid, static_cast<float>(gridY) / kMoveGrid};
}

void appendPackedMoves(std::string& text, const std::vector<PackedMove>& moves)
{
    Base64Out out(text);
    for (const PackedMove& move : moves) {
        const std::uint64_t zx = zigzag(move.dx), zy = zigzag(move.dy);
        if (move.frames == 1 && zx < 8 && zy < 16) {  // a slow finger's step: one byte
            out.put(static_cast<unsigned char>(zx << 4 | zy));
            continue;
        }
        const bool counted = move.frames != 1;
        out.put(static_cast<unsigned char>(kLongMove | (counted ? 1 : 0)));
        out.putVarint(zx);
        if (counted) out.putVarint(static_cast<std::uint64_t>(move.frames));
        out.putVarint(zy);
    }
    out.finish();
}

std::string packMoves(const std::vector<PackedMove>& moves)
{
    std::string text;
    appendPackedMoves(text, moves);
    return text;
}

bool unpackMoves(const std::string& data, std::vector<PackedMove>& moves, std::string& error)
{
    moves.clear();
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (char c : data) {
        const int value = sextet(c);
        if (value < 0) {
            error = "moves: the data holds a character that is not base64";
            return false;
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xff));
        }
    }
    const std::int64_t largestStep = 2 * kGridLimit;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto head = static_cast<unsigned char>(bytes[at++]);
        if (head < kLongMove) {
            moves.push_back({1, unzigzag(head >> 4), unzigzag(head & 15)});
            continue;
        }
        if (head > (kLongMove | 1)) {
            error = "moves: the data holds a move of no known form";
            return false;
        }
        std::uint64_t dx = 0, frames = 1, dy = 0;
        bool whole = getVarint(bytes, at, dx);
        if (whole && (head & 1)) whole = getVarint(bytes, at, frames);
        if (whole) whole = getVarint(bytes, at, dy);
        if (!whole) {
            error = "moves: the data is cut off in the middle of a move";
            return false;
        }
        PackedMove move{static_cast<std::int64_t>(frames), unzigzag(dx), unzigzag(dy)};
        if (frames > static_cast<std::uint64_t>(kMaxFramesBefore) || std::llabs(move.dx) > largestStep ||
            std::llabs(move.dy) > largestStep) {
            error = "moves: a move is out of range";
            return false;
        }
        moves.push_back(move);
    }
    return true;
}

}  // namespace tobrix
