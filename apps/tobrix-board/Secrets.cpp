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
        text += digits[bytes[at] >> 4];
        text += digits[bytes[at] & 15];
    }
    return text;
}

void fillRandom(unsigned char* bytes, std::size_t count)
{
    std::size_t filled = 0;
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
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

bool isPlayerSecret(std::string_view secret)
{
    if (secret.size() < 16 || secret.size() > 128) return false;
    for (char c : secret) {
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

std::string nameProblem(std::string_view name)
{
    std::size_t characters = 0;
    bool onlySpaces = true;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                             : lead >= 0xe0                ? 3
                             : lead >= 0xc2                ? 2
                                                           : 0;
        if (length == 0 || at + length > name.size()) return "the name is not valid UTF-8";
        std::uint32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(name[at + next]);
            if ((byte & 0xc0) != 0x80) return "the name is not valid UTF-8";
            code = code << 6 | (byte & 0x3f);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
            return "the name is not valid UTF-8";
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029)
            return "the name holds a control character";
        if (code != ' ' && code != 0x3000) onlySpaces = false;
        ++characters;
        at += length;
    }
    if (characters == 0 || onlySpaces) return "the name is empty";
    if (characters > 16) return "the name is longer than 16 characters";
    return "";
}

}  // namespace board
