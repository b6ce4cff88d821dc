// A string of bits as base64 text (A-Z a-z 0-9 + /, six bits a character, the
// first bit the highest of the first character, zeros after the last), with
// the two codes of the moves' bit form (PackedMoves.h):
//   gamma(n >= 1)  n's bit length less one in zeros, then n's bits
//   rice(v, k)     v >> k in ones, a zero and v's k low bits; from kMostRiceOnes
//                  ones on, that many ones and then gamma(v + 1)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobrix {

constexpr int kMostRiceOnes = 24;

// The bits a code takes.
int gammaLength(std::uint64_t n);
int riceLength(std::uint64_t v, int k);

// Appends to `text`, which allocates only when it must grow.
class BitWriter {
public:
    explicit BitWriter(std::string& text) : text_(text) {}
    void bit(bool one);
    void bits(std::uint64_t value, int count);  // value's `count` low bits, the highest first
    void gamma(std::uint64_t n);                // n >= 1
    void rice(std::uint64_t v, int k);
    // The last character, filled up with zeros.
    void finish();

private:
    std::string& text_;
    unsigned sextet_ = 0;
    int held_ = 0;
};

// Each read is false when the bits run out (or, for gamma, the number passes 64 bits).
class BitReader {
public:
    // False when `text` holds a character that is not base64.
    bool start(const std::string& text, std::size_t from);
    std::size_t left() const { return sextets_.size() * 6 - at_; }
    bool bit(bool& one);
    bool bits(int count, std::uint64_t& value);
    bool gamma(std::uint64_t& n);
    bool rice(int k, std::uint64_t& v);

private:
    std::string sextets_;  // each character's value
    std::size_t at_ = 0;
};

}  // namespace tobrix
