/*
 * Turns the game records of a run into statistics per strategy and for the whole run. One pass
 * over the records gathers counts, sums and score lists; a last loop over the strategies then
 * divides the sums in place and passes the scores to summarise. Records name their strategy by its
 * index in botFamily(), so the results keep that order. Scores, endings and level changes come
 * from both modes, but survival and time per level from endless games alone.
 */
#include "Figures.h"

#include <algorithm>
#include <numeric>

#include "Strategy.h"

namespace {

// Linear interpolation between the closest ranks.
double quantile(const std::vector<int>& sorted, double q)
{
    // Also keeps size() - 1 from wrapping round on an empty list. For the scores 10, 20, 30, 40
    // and q = 0.25, `at` is 0.75, which gives 10 + 0.75 * 10 = 17.5.
    if (sorted.empty()) return 0;
    const double at = q * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    // With a single score, or at q = 1, there is no next rank; the clamp then uses the last
    // element for both.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = at - static_cast<double>(below);
    return sorted[below] + part * (sorted[above] - sorted[below]);
}

int modeIndex(const GameRecord& r) { return r.plan.mode == 2 ? 1 : 0; }

}  // namespace

ScoreSummary summarise(std::vector<int> scores)
{
    ScoreSummary s;
    s.games = static_cast<int>(scores.size());
    if (scores.empty()) return s;
    std::sort(scores.begin(), scores.end());
    s.low = scores.front();
    s.high = scores.back();
    s.quarter = quantile(scores, 0.25);
    s.median = quantile(scores, 0.5);
    s.threeQuarters = quantile(scores, 0.75);
    // The 0.0 start makes the sum a double, so many large scores cannot overflow an int.
    s.mean = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
    return s;
}

Figures computeFigures(const std::vector<GameRecord>& records, double maxPlaySeconds)
{
    Figures f;
    f.games = static_cast<int>(records.size());
    f.maxPlaySeconds = maxPlaySeconds;
    if (!records.empty()) {
        f.firstSeed = records.front().plan.seed;
        f.lastSeed = records.back().plan.seed;
    }
    const auto& family = botFamily();
    f.strategies.resize(family.size());
    std::vector<std::array<std::vector<int>, kModes>> scores(family.size());
    std::vector<std::array<int, kLevels>> reached(family.size());
    for (std::size_t s = 0; s < family.size(); ++s) {
        f.strategies[s].name = family[s].name;
        f.strategies[s].description = family[s].description;
        reached[s].fill(0);
    }

    for (const GameRecord& r : records) {
        // Such a record has no row to go to; it still counts in f.games.
        if (r.plan.strategy < 0 || r.plan.strategy >= static_cast<int>(family.size())) continue;
        StrategyFigures& s = f.strategies[static_cast<std::size_t>(r.plan.strategy)];
        const int mode = modeIndex(r);
        scores[static_cast<std::size_t>(r.plan.strategy)][mode].push_back(r.score);
        s.endings[mode][static_cast<int>(r.ending)]++;
        for (const LevelChange& c : r.levelChanges) {
            s.levelChangeOutcomes[static_cast<int>(c.outcome)]++;
            // Frame 7 lands in bin 1 and frame 200 in the last bin, 12; a negative frame counts as
            // 0.
            const int bin = std::min(std::max(0, c.dragFrame) / kDragFrameBin, kDragFrameBins - 1);
            f.dragFrames[bin].outcomes[static_cast<int>(c.outcome)]++;
            if (c.level >= 1 && c.level <= kLevels) f.changesTo[c.level - 1][static_cast<int>(c.outcome)]++;
            f.levelChanges++;
        }
        if (mode != 0) continue;
        s.endlessGames++;
        // A game that ended in level 4 counts as reaching levels 1 to 4, so survival cannot rise
        // from one level to the next.
        for (int level = 1; level <= r.level && level <= kLevels; ++level) {
            reached[static_cast<std::size_t>(r.plan.strategy)][level - 1]++;
            s.secondsInLevel[level - 1] += r.timeInLevel(level);
        }
        if (r.level >= 1 && r.level <= kLevels) {
            s.endedAt[r.level - 1] += 1;
            s.endlessEndingsAt[r.level - 1][static_cast<int>(r.ending)]++;
        }
    }
    for (int i = 0; i < kDragFrameBins; ++i) {
        f.dragFrames[i].firstFrame = i * kDragFrameBin;
        f.dragFrames[i].last = i == kDragFrameBins - 1;
    }

    for (std::size_t i = 0; i < family.size(); ++i) {
        StrategyFigures& s = f.strategies[i];
        for (int m = 0; m < kModes; ++m) s.scores[m] = summarise(scores[i][m]);
        for (int l = 0; l < kLevels; ++l) {
            const int n = reached[i][l];
            // Up to here these fields hold sums. Time is divided by the games that reached the
            // level, the other two by all endless games: if 6 of 10 reach level 4 and 3 end there,
            // survival is 0.6 and endedAt 0.3.
            s.secondsInLevel[l] = n ? s.secondsInLevel[l] / n : 0;
            s.survival[l] = s.endlessGames ? static_cast<double>(n) / s.endlessGames : 0;
            s.endedAt[l] = s.endlessGames ? s.endedAt[l] / s.endlessGames : 0;
        }
    }
    return f;
}
