// The two programs that share the script language and the command line.
#pragma once

namespace tobrix {

enum class Program {
    Sim,    // tobrix-sim, the headless runner
    Player  // tobrix, the desktop player
};

}  // namespace tobrix
