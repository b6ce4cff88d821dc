// A one-line progress bar on a terminal; silent when the output is not one.
#pragma once

#include <cstdio>

class Progress {
public:
    Progress(std::FILE* out, int total, bool wanted);
    void update(int done);
    void finish();

private:
    std::FILE* out_;
    int total_;
    bool shown_;
};
