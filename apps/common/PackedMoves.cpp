/*
 * Converts a list of touch moves to base64 text and back, in a compact bit form and an older byte
 * form. For the bit form the writer first tries every axis code on the whole line, writes the two
 * shortest ones as a header, then writes each step less its prediction. The reader takes the same
 * path in the same order and keeps the same last move, so both sides must change together.
 * unpackMoves() chooses the form by the first character, and both readers check ranges as they go.
 * The grid functions tie these whole-number steps to design points.
 */
#include "PackedMoves.h"

#include "BitString.h"

#include <cmath>

namespace tobrix {
namespace {

// The first character of data in the bit form.
constexpr char kBitForm = '.';
// The largest Rice parameter, written in three bits.
constexpr int kMostRiceK = 7;
// A float holds every integer below 2^24 exactly; grid points stay below it.
constexpr std::int64_t kGridLimit = std::int64_t(1) << 23;
// The largest frame count before a move that either reader accepts.
constexpr std::int64_t kMaxFramesBefore = 10000000;
// The first byte of a move in its long form (with bit 0: a frame count follows).
constexpr unsigned char kLongMove = 0x80;

// Maps signed to unsigned so that small sizes stay small: 0, -1, 1, -2 become 0, 1, 2, 3. Adding 1
// before negating keeps the lowest value from overflowing.
std::uint64_t zigzag(std::int64_t v)
{
    return v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1 : static_cast<std::uint64_t>(v) << 1;
}

// Undoes zigzag(): an odd number is negative, so 3 gives -1 - 1 = -2, and 4 gives 2.
std::int64_t unzigzag(std::uint64_t v)
{
    return (v & 1) ? -static_cast<std::int64_t>(v >> 1) - 1 : static_cast<std::int64_t>(v >> 1);
}

// The byte form's numbers: seven bits a byte, the lowest first, the top bit set while more follow.
void putVarint(BitWriter& out, std::uint64_t v)
{
    // 300 is written as 0xAC, 0x02: the low seven bits, 44, with the top bit set, then the
    // remaining 2.
    while (v >= 0x80) {
        out.bits((v & 0x7f) | 0x80, 8);
        v >>= 7;
    }
    out.bits(v, 8);
}

// Moves `at` past the bytes it reads. False when the bytes end before one with a clear top bit, or
// when ten bytes in a row have it set.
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

// How one axis of a line's moves is written: each step less its prediction, in Rice code of parameter k.
struct AxisCode {
    // The values are written to the data as two bits and cast back on reading, so their order is
    // part of the format.
    enum class Prediction { None, LastMove, Mean };
    int k = 0;
    Prediction by = Prediction::None;
    std::int64_t mean = 0;  // for Prediction::Mean: the line's mean step, rounded

    // `last` is the previous move's step on this axis, 0 before the first move.
    std::int64_t predict(std::int64_t last) const
    {
        return by == Prediction::LastMove ? last : by == Prediction::Mean ? mean : 0;
    }
};

// The code that makes this axis of the moves shortest.
AxisCode shortestCode(const std::vector<PackedMove>& moves, std::int64_t PackedMove::*axis)
{
    double sum = 0;
    for (const PackedMove& move : moves) sum += static_cast<double>(move.*axis);
    // With no moves the mean is 0, which avoids dividing by zero.
    const auto mean = moves.empty() ? 0 : std::llround(sum / static_cast<double>(moves.size()));
    AxisCode best;
    std::uint64_t bestLength = ~std::uint64_t{0};
    // Tries all 24 pairs of prediction and k by adding up the exact code lengths. On a tie the
    // earlier pair stays, because only a shorter one replaces it.
    for (auto by : {AxisCode::Prediction::None, AxisCode::Prediction::LastMove, AxisCode::Prediction::Mean}) {
        for (int k = 0; k <= kMostRiceK; ++k) {
            const AxisCode code{k, by, mean};
            // Only the mean has to be stored with the code, so its length counts against that
            // prediction. The five bits for k and the prediction are the same for all pairs and
            // are left out.
            std::uint64_t length =
                by == AxisCode::Prediction::Mean ? static_cast<std::uint64_t>(gammaLength(zigzag(mean) + 1)) : 0;
            std::int64_t last = 0;
            for (const PackedMove& move : moves) {
                // With LastMove, steps of 5, 5, 6 leave 5, 0, 1, which zigzag to 10, 0, 2: steady
                // movement gives small numbers and short codes.
                length += static_cast<std::uint64_t>(riceLength(zigzag(move.*axis - code.predict(last)), k));
                last = move.*axis;
            }
            if (length < bestLength) {
                bestLength = length;
                best = code;
            }
        }
    }
    return best;
}

// readAxisCode in unpackMoves() reads these fields in this order and with these widths.
void writeAxisCode(BitWriter& out, const AxisCode& code)
{
    out.bits(static_cast<std::uint64_t>(code.k), 3);
    out.bits(static_cast<std::uint64_t>(code.by), 2);
    if (code.by == AxisCode::Prediction::Mean) out.gamma(zigzag(code.mean) + 1);
}

bool unpackByteMoves(const std::string& data, std::vector<PackedMove>& moves, std::string& error)
{
    moves.clear();
    BitReader in;
    if (!in.start(data, 0)) {
        error = "moves: the data holds a character that is not base64";
        return false;
    }
    // The bits past the last whole byte are the last character's padding.
    std::string bytes;
    for (std::uint64_t byte = 0; in.left() >= 8 && in.bits(8, byte);) bytes.push_back(static_cast<char>(byte));
    // Two points within the grid limit on either side of 0 are less than 2^24 units apart, so a
    // larger step cannot join them.
    const std::int64_t largestStep = 2 * kGridLimit;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto head = static_cast<unsigned char>(bytes[at++]);
        // A clear top bit marks the one-byte form: 0x23 holds 2 and 3, which is dx 1 and dy -2.
        if (head < kLongMove) {
            moves.push_back({1, unzigzag(head >> 4), unzigzag(head & 15)});
            continue;
        }
        if (head > (kLongMove | 1)) {
            error = "moves: the data holds a move of no known form";
            return false;
        }
        // `frames` stays 1 when bit 0 of the first byte says that no count follows.
        std::uint64_t dx = 0, frames = 1, dy = 0;
        bool whole = getVarint(bytes, at, dx);
        if (whole && (head & 1)) whole = getVarint(bytes, at, frames);
        if (whole) whole = getVarint(bytes, at, dy);
        if (!whole) {
            error = "moves: the data is cut off in the middle of a move";
            return false;
        }
        PackedMove move{static_cast<std::int64_t>(frames), unzigzag(dx), unzigzag(dy)};
        // The frame count is compared unsigned, so one too large for the signed field is refused
        // too.
        if (frames > static_cast<std::uint64_t>(kMaxFramesBefore) || std::llabs(move.dx) > largestStep ||
            std::llabs(move.dy) > largestStep) {
            error = "moves: a move is out of range";
            return false;
        }
        moves.push_back(move);
    }
    return true;
}

}  // namespace

bool onMoveGrid(eng::Point p, std::int64_t& gridX, std::int64_t& gridY)
{
    const double x = static_cast<double>(p.x) * kMoveGrid, y = static_cast<double>(p.y) * kMoveGrid;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(std::fabs(x) < kGridLimit && std::fabs(y) < kGridLimit)) return false;
    // On the grid means a whole number of units: 10.5 gives 84 and passes, 10.3 gives about 82.4
    // and does not. The outputs are left alone on failure.
    if (x != std::floor(x) || y != std::floor(y)) return false;
    // A point at -0 (a touch an eighth of a pixel or less past the edge) would read back as +0.
    if ((x == 0 && std::signbit(x)) || (y == 0 && std::signbit(y))) return false;
    gridX = static_cast<std::int64_t>(x);
    gridY = static_cast<std::int64_t>(y);
    return true;
}

// Exact for coordinates that onMoveGrid() accepts: a float holds them, and dividing by a power of
// two loses nothing.
eng::Point fromMoveGrid(std::int64_t gridX, std::int64_t gridY)
{
    return {static_cast<float>(gridX) / kMoveGrid, static_cast<float>(gridY) / kMoveGrid};
}

std::string packMovesAsBytes(const std::vector<PackedMove>& moves)
{
    std::string text;
    BitWriter out(text);
    for (const PackedMove& move : moves) {
        const std::uint64_t zx = zigzag(move.dx), zy = zigzag(move.dy);
        // The limit of 8 on zx keeps the top bit clear, which is how the reader tells this byte
        // from a long form.
        if (move.frames == 1 && zx < 8 && zy < 16) {  // a slow finger's step: one byte
            out.bits(zx << 4 | zy, 8);
            continue;
        }
        const bool counted = move.frames != 1;
        // A move of dx -5, dy 0 after 12 frames becomes 0x81, 9, 12, 0.
        out.bits(kLongMove | (counted ? 1 : 0), 8);
        putVarint(out, zx);
        if (counted) putVarint(out, static_cast<std::uint64_t>(move.frames));
        putVarint(out, zy);
    }
    out.finish();
    return text;
}

void appendPackedMoves(std::string& text, const std::vector<PackedMove>& moves)
{
    // Both codes are chosen before anything is written, as they stand ahead of the moves.
    const AxisCode x = shortestCode(moves, &PackedMove::dx), y = shortestCode(moves, &PackedMove::dy);
    text += kBitForm;
    BitWriter out(text);
    out.gamma(moves.size() + 1);
    writeAxisCode(out, x);
    writeAxisCode(out, y);
    PackedMove last{0, 0, 0};
    const auto step = [&](const PackedMove& move) {
        out.rice(zigzag(move.dx - x.predict(last.dx)), x.k);
        out.rice(zigzag(move.dy - y.predict(last.dy)), y.k);
        last = move;
    };
    // Frame counts of 1, 1, 3, 1 are written as gamma(3) and two moves, gamma(4) and one move,
    // then gamma(2) and one move. A run may be empty, as between two moves that each carry a
    // count, hence the added 1.
    for (std::size_t i = 0; i < moves.size();) {
        std::size_t run = 0;
        while (i + run < moves.size() && moves[i + run].frames == 1) ++run;
        out.gamma(run + 1);
        for (std::size_t end = i + run; i < end; ++i) step(moves[i]);
        // After a run that reaches the end no frame count is written; the reader stops at the same
        // place because it knows the total.
        if (i == moves.size()) break;
        out.gamma(static_cast<std::uint64_t>(moves[i].frames) + 1);
        step(moves[i++]);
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
    // "." is not a base64 character, so byte-form data cannot begin with it. Empty data also goes
    // to the byte reader.
    if (data.empty() || data[0] != kBitForm) return unpackByteMoves(data, moves, error);
    moves.clear();
    BitReader in;
    if (!in.start(data, 1)) {
        error = "moves: the data holds a character that is not base64";
        return false;
    }
    const auto cutOff = [&error] {
        error = "moves: the data is cut off in the middle of a move";
        return false;
    };
    constexpr std::int64_t largestStep = 2 * kGridLimit;
    const auto outOfRange = [&error] {
        error = "moves: a move is out of range";
        return false;
    };
    // A residual or mean within this keeps a predicted step within largestStep's range and the sum exact.
    const auto fits = [](std::int64_t v) { return v >= -2 * largestStep && v <= 2 * largestStep; };
    const auto readAxisCode = [&](AxisCode& code) {
        // `mean` starts at 1 so that, when none is stored, mean - 1 decodes to 0.
        std::uint64_t k = 0, by = 0, mean = 1;
        if (!in.bits(3, k) || !in.bits(2, by) || (by == 2 && !in.gamma(mean))) return cutOff();
        // Two bits can also hold 3, which has no Prediction value, so it is refused before the
        // cast.
        if (by > 2) {
            error = "moves: the data holds a prediction of no known form";
            return false;
        }
        if (!fits(unzigzag(mean - 1))) return outOfRange();
        code = {static_cast<int>(k), static_cast<AxisCode::Prediction>(by), unzigzag(mean - 1)};
        return true;
    };
    std::uint64_t count = 0;
    AxisCode x, y;
    if (!in.gamma(count)) return cutOff();
    if (!readAxisCode(x) || !readAxisCode(y)) return false;
    --count;
    // Every move takes two bits at least.
    if (count > in.left() / 2) return cutOff();
    PackedMove last{0, 0, 0};
    // The next move, after `frames` frames.
    const auto step = [&](std::uint64_t frames) {
        std::uint64_t rx = 0, ry = 0;
        if (!in.rice(x.k, rx) || !in.rice(y.k, ry)) return cutOff();
        if (!fits(unzigzag(rx)) || !fits(unzigzag(ry))) return outOfRange();
        const PackedMove move{static_cast<std::int64_t>(frames), unzigzag(rx) + x.predict(last.dx),
                              unzigzag(ry) + y.predict(last.dy)};
        if (std::llabs(move.dx) > largestStep || std::llabs(move.dy) > largestStep) return outOfRange();
        moves.push_back(move);
        last = move;
        return true;
    };
    while (moves.size() < count) {
        std::uint64_t run = 0, frames = 0;
        if (!in.gamma(run)) return cutOff();
        // The loop condition keeps moves.size() below `count`, so the subtraction cannot wrap.
        if (run - 1 > count - moves.size()) return outOfRange();
        // Starts at 1 because `run` is the number of moves plus 1.
        for (std::uint64_t i = 1; i < run; ++i)
            if (!step(1)) return false;
        if (moves.size() == count) break;
        if (!in.gamma(frames)) return cutOff();
        // The stored number is one above the count, so a stored 1 is a move with no frame before
        // it.
        if (frames - 1 > static_cast<std::uint64_t>(kMaxFramesBefore)) return outOfRange();
        if (!step(frames - 1)) return false;
    }
    // A base64 character carries six bits, so fewer than six may remain as padding, and they must
    // be zero.
    std::uint64_t rest = 0;
    if (in.left() >= 6 || !in.bits(static_cast<int>(in.left()), rest) || rest != 0) {
        error = "moves: the data goes on after its last move";
        return false;
    }
    return true;
}

}  // namespace tobrix
