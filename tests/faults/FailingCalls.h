// Stand-ins for close(), fsync() and read() in the fault tests: every call
// goes on to the system, except those a test has asked to fail, which fail
// with the errno it chose.
#pragma once

namespace faults {

struct Failures {
    int closeOfTemporary = 0;  // close() of a file whose name holds ".tmp"
    int syncOfFolder = 0;      // fsync() of a folder
    int readOfSettings = 0;    // read() of a file named settings.json
};

// What fails from now on (0: nothing); each test starts with none.
Failures& failures();

}  // namespace faults
