/*
 * Redraws one bar in place by returning to the start of the line before each print.
 */
#include "Progress.h"

#include <unistd.h>

Progress::Progress(std::FILE* out, int total, bool wanted)
    : out_(out), total_(total), shown_(wanted && isatty(fileno(out)))
{}

void Progress::update(int done)
{
    if (!shown_ || total_ <= 0) return;
    constexpr int kWidth = 40;
    // Integer division rounds down: 99 of 100 games fill 39 of 40 cells.
    const int filled = done * kWidth / total_;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(out_, "\r[%s] %d/%d games", bar, done, total_);
    std::fflush(out_);
}

void Progress::finish()
{
    if (!shown_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
}
