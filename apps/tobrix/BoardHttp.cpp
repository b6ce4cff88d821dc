#include "BoardHttp.h"

#include "ResourceFolder.h"

#include <dlfcn.h>

// Where the installed module lies seen from the installed programs' folder
// (set by the build from the install layout).
#ifndef TOBRIX_INSTALLED_BOARD_HTTP
#define TOBRIX_INSTALLED_BOARD_HTTP "../lib/tobrix/tobrix-board-http.so"
#endif

namespace tobrix {
namespace {

constexpr const char* kModule = "tobrix-board-http.so";
constexpr const char* kFunction = "tobrix_board_post";

struct Loaded {
    BoardPost post = nullptr;
    std::string error;

    Loaded()
    {
        const std::string folder = executableFolder();
        if (folder.empty()) {
            error = std::string("cannot tell the program's folder to find ") + kModule + " in";
            return;
        }
        // Never closed: requests may still run on their threads when the client goes.
        for (const std::string& path : {folder + "/" + kModule, folder + "/" + TOBRIX_INSTALLED_BOARD_HTTP}) {
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* why = dlerror();
                if (!error.empty()) error += "; ";
                error += why ? why : "cannot load " + path;
                continue;
            }
            post = reinterpret_cast<BoardPost>(dlsym(module, kFunction));
            if (!post) error = path + " has no " + kFunction;
            return;
        }
    }
};

}  // namespace

BoardPost loadBoardHttp(std::string& error)
{
    static const Loaded loaded;
    if (!loaded.post) error = loaded.error;
    return loaded.post;
}

}  // namespace tobrix
