/*
 * Random bytes come from the kernel and digests from OpenSSL, and both leave through the same
 * hex(). A failure of either source becomes a std::runtime_error, so callers get a complete value
 * or none.
 */
#include "Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace board {
namespace {

std::string hex(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t at = 0; at < count; ++at) {
        // High half first: the byte 0x3f gives "3f".
        text += digits[bytes[at] >> 4];
        text += digits[bytes[at] & 15];
    }
    return text;
}

void fillRandom(unsigned char* bytes, std::size_t count)
{
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // carries on from `filled` until the buffer is full.
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("the kernel's random source failed");
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    fillRandom(random.data(), random.size());
    return hex(random.data(), random.size());
}

std::uint32_t randomSeed()
{
    unsigned char bytes[4];
    fillRandom(bytes, sizeof bytes);
    // Each byte is widened before its shift: a plain unsigned char would become a signed int, and
    // a top byte of 128 or more would reach the sign bit. Bytes 0, 1, 0, 0 give 256.
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

bool isPlayerSecret(std::string_view secret)
{
    if (secret.size() < 16 || secret.size() > 128) return false;
    for (char c : secret) {
        // The ranges are spelled out, so the answer does not depend on the locale.
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::string hashPlayerSecret(std::string_view secret)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return hex(digest, length);
}

}  // namespace board
