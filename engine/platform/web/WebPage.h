// What the page does for the web platform: functions of WebPlatform.js,
// linked into the program with --js-library. Strings are UTF-8.
#pragma once

extern "C" {
// Canvas: sized to the largest box of width:height that fits the window, in
// device pixels; the box's pixel size comes back.
void tobrix_page_fit_canvas(double designWidth, double designHeight, int* pixelWidth, int* pixelHeight);
void tobrix_page_no_webgl(const char* why);
void tobrix_page_first_frame();
// 1 once the program has been stopped by a fault (emscripten's abort): its
// animation frames end then, as they would in emscripten's own main loop.
int tobrix_page_stopped();
void tobrix_page_closed();
// The WebGL context was lost (the page tells the player if it does not come
// back within a few seconds), and came back.
void tobrix_page_context_lost();
void tobrix_page_context_restored();

// The later download (what only the play screen needs, fetched once the
// title is up): whether the file at `path` is still on its way, and the page's
// loading screen over the game while the game waits for it (1) or not (0).
int tobrix_page_file_arriving(const char* path);
void tobrix_page_waiting_for_data(int waiting);

// Dialogs: an information box, and the quit question (the answer comes back
// through tobrix_web_quit_answered).
void tobrix_page_message(const char* title, const char* text);
void tobrix_page_ask_quit(const char* question, const char* stay, const char* quit);

// Stored files in localStorage under `key`: restore writes the stored text to
// `path` (false when nothing is stored), keep stores the file's text.
int tobrix_page_restore_file(const char* key, const char* path);
int tobrix_page_keep_file(const char* key, const char* path);
// Mends the file system's rename (a file renamed over another leaves the
// replaced one in memory): called once, before the first file is written.
void tobrix_page_mend_rename();

// A log line to the page's console and its record of the log (window.tobrix.log).
void tobrix_page_log(const char* line);

// Host services: 1 shared with the Web Share API, 2 opened in a new tab, 0 neither.
int tobrix_page_share(const char* text, const char* url);
int tobrix_page_open(const char* url);
// The page's leaderboard: a score for a board after a game over, and its view
// for RANKING. 1 when the page has a leaderboard, 0 when not.
int tobrix_page_board_rank_data(const char* leaderboardId, const char* score);
int tobrix_page_board_show();

// Web Audio.
void tobrix_audio_preload(const char* path);
void tobrix_audio_unload(const char* path);
void tobrix_audio_play_effect(const char* path, int loop);
void tobrix_audio_effects_volume(double volume);
void tobrix_audio_music_play(const char* path, int loop);
void tobrix_audio_music_stop(int release);
void tobrix_audio_music_pause();
void tobrix_audio_music_resume();
}
