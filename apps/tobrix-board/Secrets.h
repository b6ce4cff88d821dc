// Random tickets and seeds, and what is kept of a player's secret: its hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace board {

// `bytes` random bytes from the kernel as lower-case hex.
std::string randomHex(std::size_t bytes);
std::uint32_t randomSeed();

// A player's secret is 16 to 128 letters, digits, '-' or '_' (the page makes 32 hex digits).
bool isPlayerSecret(std::string_view secret);
// SHA-256 of the secret in hex: all the board keeps, so a database that leaks
// lets nobody submit as another player.
std::string hashPlayerSecret(std::string_view secret);

}  // namespace board
