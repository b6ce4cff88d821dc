/*
 * Turns the computed figures into English sentences. findings() gives the long list: one sentence
 * per strategy with endless games, then the endings, level changes, time per level and capped
 * games; summary() gives a short version from the same figures. Both judge a level by
 * shareEndingIn(), the share of the games reaching it that end there, and use gamesReaching() to
 * pass over levels with too few games. Levels count from 1 but are stored from index 0, hence the
 * level - 1 in the lookups.
 */
#include "Findings.h"

#include <algorithm>

#include "Svg.h"

namespace {

// A level where at least this share of the games that reach it end is a wall.
constexpr double kWall = 0.5;
// Fewer games than this at a level say nothing about it.
constexpr int kFewGames = 3;

// Indexed by the integer value of Ending, so the order must follow that type; each phrase also has
// to read well after the word "by".
const char* const kEndingWords[kEndingCount] = {"the speed limit", "the cat it woke", "a visitor's noise",
                                                "the time running out", "the time cap"};

std::string percent(double share) { return fixed(share * 100, 0) + " %"; }

int gamesReaching(const StrategyFigures& s, int level)
{
    // The figures hold a share, so the count is recovered by rounding: 0.29 * 100 comes out just
    // under 29, and without the 0.5 the cast would give 28.
    return static_cast<int>(s.survival[level - 1] * s.endlessGames + 0.5);
}

// The most common ending of the endless games that ended in `level`.
int commonEndingIn(const StrategyFigures& s, int level)
{
    const auto& counts = s.endlessEndingsAt[level - 1];
    // On a tie max_element gives the first ending, and when no game ended in the level it gives
    // index 0.
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

std::string strategySentence(const StrategyFigures& s)
{
    std::string text = s.name + " (" + s.description + "): median endless score " + fixed(s.scores[0].median, 0) + ", ";
    int wall = 0;
    double worst = 0;
    int worstLevel = 1;
    for (int level = 1; level <= kLevels; ++level) {
        // With one or two games at a level, a single ending there would already make a share of 50
        // % or more and look like a wall.
        if (gamesReaching(s, level) < kFewGames) continue;
        const double share = shareEndingIn(s, level);
        if (share > worst) {
            worst = share;
            worstLevel = level;
        }
        // The first level at or over the limit is the wall, even if a later one is worse: shares
        // of 10 %, 60 % and 90 % at levels 1 to 3 give level 2.
        if (!wall && share >= kWall) wall = level;
    }
    if (wall) {
        const int common = commonEndingIn(s, wall);
        text += "a wall at level " + std::to_string(wall) + ": " + percent(shareEndingIn(s, wall)) +
                " of the games that reach it end there, " +
                (common == static_cast<int>(Ending::Cap) ? std::string("most of them stuck there until the time cap")
                                                         : std::string("mostly by ") + kEndingWords[common]);
        if (wall > 1) text += "; " + percent(s.survival[wall - 1]) + " of its games get that far";
        text += ".";
    } else {
        // Reached only when the share at each judged level is below one half; worstLevel is still
        // 1 if none of them was above zero.
        text += "difficulty rises smoothly: no level ends more than " + percent(worst) +
                " of the games that reach it (the most at level " + std::to_string(worstLevel) + ", by " +
                kEndingWords[commonEndingIn(s, worstLevel)] + ").";
    }
    return text;
}

std::string endingsSentence(const Figures& f)
{
    std::array<int, kEndingCount> endless{}, shortGames{};
    int endlessTotal = 0, shortTotal = 0;
    for (const StrategyFigures& s : f.strategies) {
        for (int e = 0; e < kEndingCount; ++e) {
            endless[e] += s.endings[0][e];
            shortGames[e] += s.endings[1][e];
            endlessTotal += s.endings[0][e];
            shortTotal += s.endings[1][e];
        }
    }
    std::string text = "How games end: of " + std::to_string(endlessTotal) + " endless games, ";
    // The separators go by the clauses already written, not by the ending, so a skipped ending
    // leaves no stray comma. The array needs an entry for each clause that can be written.
    const char* const order[] = {"", ", ", ", ", ", ", ", "};
    int said = 0;
    for (int e = 0; e < kEndingCount; ++e) {
        if (e == static_cast<int>(Ending::TimeUp) || !endless[e]) continue;
        text += order[said++] + percent(endlessTotal ? static_cast<double>(endless[e]) / endlessTotal : 0) +
                " end by " + kEndingWords[e];
    }
    // The test keeps a run without short games from dividing by zero; the text then says 0 %.
    text += "; of " + std::to_string(shortTotal) + " short games " +
            percent(shortTotal ? static_cast<double>(shortGames[static_cast<int>(Ending::TimeUp)]) / shortTotal : 0) +
            " last the full sixty seconds.";
    return text;
}

std::string levelChangeSentence(const Figures& f)
{
    if (f.levelChanges == 0) return "No game raised its level.";
    // Indexed by outcome as the text below reads it: 1 made the cat stir, 2 woke it, 3 ended the
    // game.
    std::array<int, kOutcomes> total{};
    int worstLevel = 0, worstEnded = 0;
    // Starts at 2, since no change raises a game to level 1.
    for (int level = 2; level <= kLevels; ++level) {
        const auto& c = f.changesTo[level - 1];
        for (int o = 0; o < kOutcomes; ++o) total[o] += c[o];
        // Strictly greater, so on a tie the lower level is named.
        if (c[3] > worstEnded) {
            worstEnded = c[3];
            worstLevel = level;
        }
    }
    std::string text = "Level changes: every one comes at a capture, with the finger still down and usually still "
                       "moving; the new level's thresholds apply to the rest of that stroke. Of " +
                       std::to_string(f.levelChanges) + " level changes, " + std::to_string(total[3]) +
                       " ended the game before the finger was lifted, " + std::to_string(total[2]) +
                       " woke the cat and " + std::to_string(total[1]) + " made it stir";
    if (worstEnded) {
        // worstEnded is that level's fourth outcome, so the sum is all changes to it: outcomes of
        // 10, 5, 3 and 7 read as 7 of 25.
        text += "; the change to level " + std::to_string(worstLevel) + " is the deadliest (" +
                std::to_string(worstEnded) + " of " +
                std::to_string(f.changesTo[worstLevel - 1][0] + f.changesTo[worstLevel - 1][1] +
                               f.changesTo[worstLevel - 1][2] + worstEnded) +
                " ended the game)";
    }
    return text + ".";
}

// Where each bot spends longest: a level that takes much longer than level 1 is a slog.
std::string timeSentence(const Figures& f)
{
    std::string text = "Time per level: level 1 takes ";
    std::string slowest;
    double lowFirst = 1e9, highFirst = 0;
    for (const StrategyFigures& s : f.strategies) {
        // A strategy without endless games has no times to tell, and a zero from it would pull the
        // lower bound to 0.
        if (s.endlessGames == 0) continue;
        lowFirst = std::min(lowFirst, s.secondsInLevel[0]);
        highFirst = std::max(highFirst, s.secondsInLevel[0]);
        // Level 1 is the starting choice even when few games are counted, so there is a level to
        // name for each strategy that gets here.
        int longest = 1;
        for (int level = 1; level <= kLevels; ++level)
            if (gamesReaching(s, level) >= kFewGames && s.secondsInLevel[level - 1] > s.secondsInLevel[longest - 1])
                longest = level;
        slowest += (slowest.empty() ? "" : ", ") + s.name + " level " + std::to_string(longest) + " (" +
                   fixed(s.secondsInLevel[longest - 1], 0) + " s)";
    }
    // No strategy had endless games; findings() then leaves the sentence out.
    if (slowest.empty()) return "";
    return text + fixed(lowFirst, 0) + " to " + fixed(highFirst, 0) +
           " s; the longest level of each bot (mean over the games that reach it): " + slowest + ".";
}

int highestLevel(const Figures& f)
{
    // Stays 0 when no endless game reached any level, which the callers take as nothing to report.
    int highest = 0;
    for (const StrategyFigures& s : f.strategies)
        for (int level = 1; level <= kLevels; ++level)
            if (s.survival[level - 1] > 0) highest = std::max(highest, level);
    return highest;
}

// The level at which a strategy's games first mostly end, 0 for none.
int wallOf(const StrategyFigures& s)
{
    // This must stay the same test as the wall in strategySentence(), or summary and findings
    // could name different walls for one bot.
    for (int level = 1; level <= kLevels; ++level)
        if (gamesReaching(s, level) >= kFewGames && shareEndingIn(s, level) >= kWall) return level;
    return 0;
}

}  // namespace

std::vector<std::string> summary(const Figures& f)
{
    std::vector<std::string> out;
    const int highest = highestLevel(f);
    // nearest starts past the last level and farthest below the first, so the first wall found
    // sets both; on a tie the earlier strategy keeps its place.
    int walls = 0, nearest = kLevels + 1, farthest = 0;
    std::string nearestBot, farthestBot;
    for (const StrategyFigures& s : f.strategies) {
        if (s.endlessGames == 0) continue;
        const int wall = wallOf(s);
        if (!wall) continue;
        ++walls;
        if (wall < nearest) nearest = wall, nearestBot = s.name;
        if (wall > farthest) farthest = wall, farthestBot = s.name;
    }
    // The first half of the sentence counts the walls and the second tells how far any bot got;
    // "none gets past" makes sense only below the last level.
    if (highest > 0) {
        out.push_back((walls == static_cast<int>(f.strategies.size()) ? std::string("Every bot hits a wall")
                                                                      : std::to_string(walls) + " bots hit a wall") +
                      (highest < kLevels ? "; none gets past level " + std::to_string(highest) + "."
                                         : "; some reach level " + std::to_string(kLevels) + "."));
    }
    // A single wall would be named as both the nearest and the farthest.
    if (walls > 1)
        out.push_back("The wall comes at level " + std::to_string(nearest) + " for " + nearestBot + ", at level " +
                      std::to_string(farthest) + " for " + farthestBot + ".");
    std::array<int, kEndingCount> endless{};
    int endlessTotal = 0, shortTotal = 0, shortFull = 0;
    for (const StrategyFigures& s : f.strategies) {
        for (int e = 0; e < kEndingCount; ++e) {
            endless[e] += s.endings[0][e];
            endlessTotal += s.endings[0][e];
            shortTotal += s.endings[1][e];
        }
        shortFull += s.endings[1][static_cast<int>(Ending::TimeUp)];
    }
    if (endlessTotal) {
        const int common = static_cast<int>(std::max_element(endless.begin(), endless.end()) - endless.begin());
        out.push_back("Most endless games end by " + std::string(kEndingWords[common]) + " (" +
                      percent(static_cast<double>(endless[common]) / endlessTotal) + ").");
    }
    // Only outcome 3 counts here, as in levelChangeSentence(), so both name the same level as the
    // deadliest.
    int worstLevel = 0, worstEnded = 0;
    for (int level = 2; level <= kLevels; ++level)
        if (f.changesTo[level - 1][3] > worstEnded) worstEnded = f.changesTo[level - 1][3], worstLevel = level;
    if (worstEnded)
        out.push_back("The deadliest moment: the capture that raises the level to " + std::to_string(worstLevel) +
                      ", with the finger still moving.");
    if (shortTotal)
        out.push_back(percent(static_cast<double>(shortFull) / shortTotal) +
                      " of short games last the full sixty seconds.");
    return out;
}

double shareEndingIn(const StrategyFigures& s, int level)
{
    // Both figures are shares of all endless games, so their quotient is the share among those
    // that got there: 0.4 reaching and 0.24 ending give 0.6. A level no game reached gives 0.
    const double reached = s.survival[level - 1];
    return reached > 0 ? s.endedAt[level - 1] / reached : 0;
}

std::vector<std::string> findings(const Figures& f)
{
    std::vector<std::string> out;
    for (const StrategyFigures& s : f.strategies)
        if (s.endlessGames > 0) out.push_back(strategySentence(s));
    const int highest = highestLevel(f);
    // At the last level there is no next one to name, and at 0 there is no highest level to tell.
    if (highest > 0 && highest < kLevels) {
        out.push_back("No endless game reached level " + std::to_string(highest + 1) + "; the highest reached was " +
                      std::to_string(highest) + ".");
    }
    out.push_back(endingsSentence(f));
    out.push_back(levelChangeSentence(f));
    const std::string time = timeSentence(f);
    if (!time.empty()) out.push_back(time);
    int capped = 0;
    for (const StrategyFigures& s : f.strategies) capped += s.endings[0][static_cast<int>(Ending::Cap)];
    if (capped) {
        // These games are already in the time cap's share in endingsSentence(); this adds their
        // number and the length of the cap.
        out.push_back(std::to_string(capped) + " endless games were still running at the " +
                      fixed(f.maxPlaySeconds, 0) + " s cap; they count as ending in the level they had reached.");
    }
    return out;
}
