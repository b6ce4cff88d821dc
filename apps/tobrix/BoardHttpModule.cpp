// tobrix-board-http.so: the leaderboard's requests through cpp-httplib, loaded
// by the player only when it is given a board (BoardHttp.h).
#include "BoardHttp.h"

#include <httplib.h>

extern "C" bool tobrix_board_post(const std::string& host, int port, const std::string& path, const std::string& body,
                                  tobrix::BoardReply& reply)
{
    httplib::Client client(host, port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(10, 0);  // a verification takes a moment
    client.set_write_timeout(5, 0);
    const auto answer = client.Post(path, body, "application/json");
    if (!answer) return false;
    reply.status = answer->status;
    reply.body = answer->body;
    return true;
}
