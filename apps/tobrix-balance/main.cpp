// tobrix-balance: a family of bots plays many games headless and the figures
// become one report page (see README.md, "Balance report").
//
// Exit status: 0 when the report was written; 1 when a game or a file failed;
// 2 for a wrong command line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BalanceOptions.h"
#include "Figures.h"
#include "GamePool.h"
#include "Progress.h"
#include "Report.h"
#include "Strategy.h"

namespace {

// Game i: the bots take turns; each bot's games alternate endless and short.
std::vector<GamePlan> planGames(const BalanceOptions& options)
{
    // The size is the divisor below, so the family must hold at least one bot whenever games are
    // asked for.
    const int bots = static_cast<int>(botFamily().size());
    std::vector<GamePlan> plans;
    // With three bots, game 4 gets bot 1 (4 % 3) and mode 2, because 4 / 3 is 1 and odd; its seed
    // is the base seed plus 4.
    for (int i = 0; i < options.games; ++i)
        plans.push_back({i, i % bots, (i / bots) % 2 == 0 ? 1 : 2, options.seed + static_cast<std::uint32_t>(i)});
    return plans;
}

// A failed open leaves the stream in an error state in which the write does nothing, so the one
// check at the end covers opening, writing and closing.
bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps "\n" as one byte on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so an error such as a full disk shows up in the check that
    // follows.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "tobrix-balance: cannot write %s\n", path.string().c_str());
    return false;
}

bool makeFolder(const std::string& dir)
{
    std::error_code ec;
    // The result is ignored because it is also false for a folder that already exists;
    // is_directory decides instead.
    std::filesystem::create_directories(dir, ec);
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::fprintf(stderr, "tobrix-balance: cannot make the folder %s\n", dir.c_str());
    return false;
}

bool writeLogs(const std::string& dir, const std::vector<GameRecord>& records)
{
    // Stops at the first file that fails; logs written before it stay on disk.
    for (const GameRecord& r : records) {
        char name[32];
        // Four digits are a minimum: game 7 gives game-0007.log and game 12345 gives
        // game-12345.log. The longest int still fits in the buffer.
        std::snprintf(name, sizeof name, "game-%04d.log", r.plan.index);
        std::string text = "# game " + std::to_string(r.plan.index) + " bot " +
                           botFamily()[static_cast<std::size_t>(r.plan.strategy)].name + " mode " +
                           (r.plan.mode == 2 ? "short" : "endless") + " seed " + std::to_string(r.plan.seed) + "\n";
        for (const std::string& line : r.log) text += line + "\n";
        if (!writeFile(std::filesystem::path(dir) / name, text)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    BalanceOptions options;
    std::string error;
    if (!parseBalanceOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tobrix-balance: %s\n%s", error.c_str(), balanceUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(balanceUsage(), stdout);
        return 0;
    }
    // Folders are made before play starts, so an unusable one ends the run before the games are
    // played. An empty logDir means no logs.
    if (!makeFolder(options.outDir) || (!options.logDir.empty() && !makeFolder(options.logDir))) return 1;
    // hardware_concurrency may return 0 when the count is unknown; max turns that into 1.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Zero jobs means choose here: 16 processors give 8 workers, 4 give 4. An explicit number is
    // not capped.
    const int jobs = options.jobs ? options.jobs : std::min(8, processors);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<GamePlan> plans = planGames(options);
    Progress progress(stderr, options.games, options.progress);
    std::vector<GameRecord> records;
    const bool played = playGames(
        plans, RunLimits{options.maxPlaySeconds}, jobs, [&progress](int done) { progress.update(done); }, records,
        error);
    // Runs before the result is looked at, so progress is finished on success and on failure
    // alike.
    progress.finish();
    if (!played) {
        std::fprintf(stderr, "tobrix-balance: %s\n", error.c_str());
        return 1;
    }
    // Taken before the figures and files are made, so the printed time covers planning and playing
    // only.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const Figures figures = computeFigures(records, options.maxPlaySeconds);
    const std::filesystem::path out(options.outDir);
    // The chart is not attempted when the report page could not be written.
    if (!writeFile(out / "report.html", reportPage(figures, records)) ||
        !writeFile(out / "survival.svg", survivalChart(figures)))
        return 1;
    if (!options.logDir.empty() && !writeLogs(options.logDir, records)) return 1;
    std::printf("%d games in %.1f s with %d workers; wrote %s\n", options.games, seconds, jobs,
                (out / "report.html").string().c_str());
    return 0;
}
