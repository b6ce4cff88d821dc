// The leaderboard's HTTP requests, in a module of their own
// (tobrix-board-http.so) that the player loads only when it is given a
// board: cpp-httplib brings OpenSSL, brotli and zlib, whose loading every
// launch paid (about 5 ms before the first frame) although only --board uses
// them. The module is looked for beside the program (the build tree), then
// where `cmake --install` puts it (lib/tobrix beside bin/); loaded once, kept
// loaded.
#pragma once

#include <string>

namespace tobrix {

struct BoardReply {
    int status = 0;
    std::string body;
};

// POSTs `body` (JSON) to http://HOST:PORT followed by `path`; false when the
// board gave no answer. Short connection and write timeouts; a verification
// may take a moment to answer.
using BoardPost = bool (*)(const std::string& host, int port, const std::string& path, const std::string& body,
                           BoardReply& reply);

// The module's request function; null, and why in `error`, when the module
// or its function cannot be found.
BoardPost loadBoardHttp(std::string& error);

}  // namespace tobrix
