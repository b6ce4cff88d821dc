// Values fixed when the game is built. The integrity salt and marker can be
// replaced per build (-DTOBRIX_INTEGRITY_SALT="..." -DTOBRIX_INTEGRITY_MARKER="...");
// both must be 16 ASCII characters. The salt never goes to the log.
#pragma once

#ifndef TOBRIX_INTEGRITY_SALT
#define TOBRIX_INTEGRITY_SALT "tX7qLm2vRb9KpW4e"
#endif
#ifndef TOBRIX_INTEGRITY_MARKER
#define TOBRIX_INTEGRITY_MARKER "Hq3ZrN8cY1uTf6Js"
#endif

namespace GameConfig {

constexpr const char kIntegritySalt[] = TOBRIX_INTEGRITY_SALT;
constexpr const char kIntegrityMarker[] = TOBRIX_INTEGRITY_MARKER;
static_assert(sizeof(kIntegritySalt) == 17, "the integrity salt is 16 characters");
static_assert(sizeof(kIntegrityMarker) == 17, "the integrity marker is 16 characters");

// Store pages named in the share text.
constexpr const char kStoreUrlIos[] = "https://apps.apple.example/app/tobrix/id000000001";
constexpr const char kStoreUrlAndroid[] = "https://play.example/store/apps/details?id=org.tobrix.app";

// The share page a browser opens (the share text is appended, URL-encoded)
// and the more-games page, for the web page and the desktop player.
constexpr const char kShareUrlWeb[] = "https://twitter.example/intent/tweet?text=";
constexpr const char kMoreGamesUrlWeb[] = "https://play.example/store/apps/developer?id=tobrix";

// Leaderboards: best endless score, best short-mode score, total of both modes.
constexpr const char kLeaderboardScore[] = "org.tobrix.score";
constexpr const char kLeaderboardScore1min[] = "org.tobrix.score1min";
constexpr const char kLeaderboardTotalScore[] = "org.tobrix.totalScore";

// Slash-separated JNI name of the host activity.
constexpr const char kHostActivityClass[] = "org/tobrix/game/TobrixActivity";

constexpr const char kVersionText[] = "1.2.0";

}  // namespace GameConfig
