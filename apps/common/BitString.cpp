/*
 * Turns numbers into bits and bits into base64 characters, and back. The writer's codes all go
 * through its single-bit method, which emits a character whenever six bits are held, so finish()
 * has to follow the last write or up to five bits stay behind. The reader first decodes the whole
 * text into six-bit values, then hands out bits from one running position.
 */
#include "BitString.h"

namespace tobrix {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Counts the shifts that bring n down to 1: 5 gives 2, and both 1 and 0 give 0. The cap of 63
// keeps the shift below the width of the type.
int bitLengthLessOne(std::uint64_t n)
{
    int length = 0;
    while (length < 63 && (n >> length) > 1) ++length;
    return length;
}

// The base64 character of 0 to 63, and the value of a character (-1 for none).
char base64Digit(unsigned value) { return kAlphabet[value & 63]; }

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int gammaLength(std::uint64_t n) { return 2 * bitLengthLessOne(n) + 1; }

int riceLength(std::uint64_t v, int k)
{
    const std::uint64_t ones = v >> k;
    // For example v = 13, k = 2 has three ones, so 3 + 1 + 2 = 6 bits.
    return ones < kMostRiceOnes ? static_cast<int>(ones) + 1 + k : kMostRiceOnes + gammaLength(v + 1);
}

void BitWriter::bit(bool one)
{
    sextet_ = (sextet_ << 1) | (one ? 1u : 0u);
    if (++held_ == 6) {
        text_.push_back(base64Digit(sextet_));
        sextet_ = 0;
        held_ = 0;
    }
}

void BitWriter::bits(std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) bit((value >> i) & 1);
}

void BitWriter::gamma(std::uint64_t n)
{
    const int length = bitLengthLessOne(n);
    bits(0, length);
    bits(n, length + 1);
}

void BitWriter::rice(std::uint64_t v, int k)
{
    const std::uint64_t ones = v >> k;
    if (ones < kMostRiceOnes) {
        bits(~std::uint64_t{0}, static_cast<int>(ones));
        bit(false);
        bits(v, k);
        return;
    }
    // No zero closes this run, because the reader stops counting at kMostRiceOnes. Gamma cannot
    // code 0, hence v + 1.
    bits(~std::uint64_t{0}, kMostRiceOnes);
    gamma(v + 1);
}

void BitWriter::finish()
{
    while (held_ != 0) bit(false);
}

bool BitReader::start(const std::string& text, std::size_t from)
{
    sextets_.clear();
    at_ = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const int value = base64Value(text[i]);
        if (value < 0) return false;
        sextets_.push_back(static_cast<char>(value));
    }
    return true;
}

bool BitReader::bit(bool& one)
{
    // left() also counts the zeros finish() filled in, so running out of bits does not mark the
    // exact end of the data.
    if (left() == 0) return false;
    // Position 8, for example, is in the second sextet, shifted right by 5 - 2 = 3.
    one = (static_cast<unsigned>(sextets_[at_ / 6]) >> (5 - at_ % 6)) & 1;
    ++at_;
    return true;
}

bool BitReader::bits(int count, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        bool one = false;
        if (!bit(one)) return false;
        value = (value << 1) | (one ? 1 : 0);
    }
    return true;
}

bool BitReader::gamma(std::uint64_t& n)
{
    int length = 0;
    for (bool one = false; !one;) {
        // A 64th zero fails, as the shift below would then reach the full 64 bits.
        if (!bit(one) || (!one && ++length > 63)) return false;
    }
    std::uint64_t rest = 0;
    if (!bits(length, rest)) return false;
    // The loop has already consumed the leading one, so it is put back here: 00101 gives length 2,
    // rest 1 and n = 4 + 1 = 5.
    n = (std::uint64_t{1} << length) | rest;
    return true;
}

bool BitReader::rice(int k, std::uint64_t& v)
{
    std::uint64_t ones = 0;
    for (bool one = true; one;) {
        if (!bit(one)) return false;
        if (one && ++ones == kMostRiceOnes) {
            if (!gamma(v) || v == 0) return false;
            --v;
            return true;
        }
    }
    std::uint64_t low = 0;
    if (!bits(k, low)) return false;
    v = (ones << k) | low;
    return true;
}

}  // namespace tobrix
