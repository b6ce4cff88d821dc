/*
 * Decodes a name one code point at a time, returning at the first bad sequence or control
 * character. Emptiness and length are judged only after the loop, so those two messages imply that
 * every character passed.
 */
#include "BoardName.h"

#include <cstdint>

namespace tobrix {

std::string boardNameProblem(std::string_view name)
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
        // Checked before the inner loop, which would otherwise read past the end of a cut-off
        // name.
        if (length == 0 || at + length > name.size()) return "the name is not valid UTF-8";
        // Keeps the lead byte's payload: the mask is 0x1f for two bytes, 0x0f for three and 0x07
        // for four.
        std::uint32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(name[at + next]);
            if ((byte & 0xc0) != 0x80) return "the name is not valid UTF-8";
            code = code << 6 | (byte & 0x3f);
        }
        // Indexed by length, this refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
            return "the name is not valid UTF-8";
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029)
            return "the name holds a control character";
        // U+3000 is the full-width space.
        if (code != ' ' && code != 0x3000) onlySpaces = false;
        ++characters;
        at += length;
    }
    if (characters == 0 || onlySpaces) return "the name is empty";
    // Code points count, not bytes, so sixteen three-byte characters (48 bytes) still fit.
    if (characters > 16) return "the name is longer than 16 characters";
    return "";
}

}  // namespace tobrix
