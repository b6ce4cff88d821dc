// Stand-ins for close(), fsync(), read(), write(), link() and rename() in the
// fault tests: every call goes on to the system, except those a test has
// asked to fail, which fail with the errno it chose, and the one a test asked
// to die at, where the process kills itself with SIGKILL.
#pragma once

namespace faults {

struct Failures {
    int closeOfTemporary = 0;  // close() of a file whose name holds ".tmp"
    int syncOfFolder = 0;      // fsync() of a folder
    int syncOfTemporary = 0;   // fsync() of a file whose name holds ".tmp-"
    int readOfSettings = 0;    // read() of a file named settings.json
    int linkOfSettings = 0;    // link() of anything (the settings kept aside)
    // Counts the calls that make up a flush (write, fsync, close of a settings
    // file, link, rename) and dies by SIGKILL at this one (1 the first; 0 never).
    long killAtCall = 0;
};

// What fails from now on (0: nothing); each test starts with none.
Failures& failures();

}  // namespace faults
