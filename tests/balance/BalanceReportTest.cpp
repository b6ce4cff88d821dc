// A tiny balance run: tobrix-balance plays a few games and writes its report
// and every game's log. The page must parse as XML, and each figure on it must
// agree with what the logs themselves show: the game's own lines (captures,
// level changes, the cat's states, the endings) and the bot's touches.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;

// Log lines are stamped with frame numbers; multiplying by this turns them into seconds, so 90
// frames are 1.5 s. The time tolerances below are given in it too.
constexpr double kDt = 1.0 / 60;
constexpr int kGames = 14;  // every bot plays one endless and one short game
// Seconds, passed to the tool as --max-time. A game whose log shows no end of play must have a row
// with at least this much time.
constexpr double kMaxTime = 300;
// Seeds whose games end in every one of the five ways, so each is checked.
constexpr int kFirstSeed = 1;

// Runs the tool with `args`; its exit status (its output into out/run.txt).
int runBalance(const fs::path& out, const std::string& args)
{
    // The program's output is written inside this folder, so it has to exist first. A folder that
    // is already there is left as it is.
    fs::create_directories(out);
    // The two paths are quoted here, but args is pasted in as it stands so that it can hold
    // several options. A caller that puts a path in args quotes it itself, as SetUp does for
    // --logs.
    return testsupport::runProgram(std::string("'") + TOBRIX_BALANCE_EXE + "' --no-progress --out '" + out.string() +
                                       "' " + args,
                                   out / "run.txt");
}

// Gives the text a table cell should hold, so figures can be compared as strings: 66.666 with one
// decimal is "66.7", and 300 with none is "300".
std::string format(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// --- what a game's log says -----------------------------------------------

struct LoggedChange {
    int level = 0;
    // Frames from the bot's latest touch down to the line that reports the new level.
    int dragFrame = 0;
    std::string outcome;  // clean, stirred, woke, ended
};

// What one log shows about its game, filled in by readLog. The defaults stand for things the log
// never reported.
struct LoggedGame {
    int index = -1;
    std::string bot, mode;
    std::string seed;
    int score = 0;
    int level = 0;
    std::string ending;
    double playSeconds = -1;  // unknown for a game stopped by the cap
    // Seconds from the start of play to each level's report. A level that is missing here was
    // never reached, and its cell on the page must be empty.
    std::map<int, double> levelAt;
    std::vector<LoggedChange> changes;
};

// One log line, split at its first space into the frame number and the rest.
struct Line {
    int frame;
    std::string text;
};

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The prefixes end in the dot, so any file extension matches but a longer sound name does not.
bool isVisitorCall(const std::string& text)
{
    return startsWith(text, "sound: playEffect game_crow.") || startsWith(text, "sound: playEffect game_chicken.") ||
           startsWith(text, "sound: playEffect game_fly.");
}

// The lines that mark the end of play: a drag over the speed limit, the cat's
// cry when it catches the player, the play layer stopped at once (time-up).
bool endsPlay(const std::string& text)
{
    // The speed line goes on after its colon, so only its beginning is compared; the other two
    // must match whole.
    return startsWith(text, "★スピードが上限を超えました：") || text == "sound: playEffect game_cat.mp3" ||
           text == "ZVNGameMainLayer::stopGame()";
}

// Returns the number after the prefix, so a line ending in "：3" gives 3. Any other line gives 0,
// which readLog takes as "no level here". The prefix size is in bytes, as the offset into c_str()
// needs.
int levelOf(const std::string& text)
{
    static const std::string prefix = "◆レベルが更新されました：";
    return startsWith(text, prefix) ? std::atoi(text.c_str() + prefix.size()) : 0;
}

// Works in three steps: the header gives the game's identity, one pass over the lines gathers
// score, levels and level changes, and the line that first ended play then decides the ending.
LoggedGame readLog(const fs::path& path)
{
    LoggedGame game;
    std::istringstream in(readFile(path));
    std::string header;
    std::getline(in, header);
    std::istringstream words(header);
    std::string hash, key;
    // One leading word, then key and value pairs. The keys are read and dropped, so the values are
    // known by their order alone: index, bot, mode, seed.
    words >> hash >> key >> game.index >> key >> game.bot >> key >> game.mode >> key >> game.seed;

    std::vector<Line> lines;
    for (std::string text; std::getline(in, text);) {
        const std::size_t space = text.find(' ');
        // A line without a space has no text after its frame number and can match nothing below.
        if (space == std::string::npos) continue;
        lines.push_back({std::atoi(text.c_str()), text.substr(space + 1)});
    }

    // -1 means not seen yet. The first start and the first end are kept, while lastDown follows
    // the latest touch.
    int start = -1, end = -1, lastDown = -1;
    // Staying at lines.size() means that no line ended play.
    std::size_t endLine = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.text == "ZVNGameMainLayer::startGame()" && start < 0) start = line.frame;
        if (line.text == "sound: playEffect game_get.mp3") game.score++;
        if (startsWith(line.text, "bot: down ")) lastDown = line.frame;
        // Only the first such line counts, so a stopGame() logged after the cat's cry cannot turn
        // a caught game into a time-up.
        if (endsPlay(line.text) && end < 0) {
            end = line.frame;
            endLine = i;
        }
        if (const int level = levelOf(line.text)) {
            game.level = std::max(game.level, level);
            // With play started at frame 30, a level reported at frame 630 was reached after 10 s.
            game.levelAt[level] = (line.frame - start) * kDt;
            // Level 1 gets a time but no entry among the changes.
            if (level > 1) {
                // What the rest of this touch did, up to the finger's lift.
                LoggedChange change{level, line.frame - lastDown, "clean"};
                // Looks ahead without moving i, so the outer loop still handles these lines
                // itself. The worst result wins: an end of play overrides everything and stops the
                // search, awake overrides stirred, and preawake only replaces clean.
                for (std::size_t j = i + 1; j < lines.size() && !startsWith(lines[j].text, "bot: up "); ++j) {
                    if (endsPlay(lines[j].text)) {
                        change.outcome = "ended";
                        break;
                    }
                    if (lines[j].text == "★ステータス：awake") change.outcome = "woke";
                    if (lines[j].text == "★ステータス：preawake" && change.outcome == "clean")
                        change.outcome = "stirred";
                }
                game.changes.push_back(change);
            }
        }
    }
    // Without an end playSeconds stays at -1.
    if (end >= 0) game.playSeconds = (end - start) * kDt;

    // The two branches differ in type, so the result is a temporary string, which the reference
    // keeps alive to the end of the function. When play never ended it is empty, matches none of
    // the tests below and leaves "cap".
    const std::string& last = endLine < lines.size() ? lines[endLine].text : "";
    if (startsWith(last, "★スピードが上限を超えました：")) {
        game.ending = "speed-limit";
    } else if (last == "sound: playEffect game_cat.mp3") {
        // Caught: who woke the cat the last time?
        game.ending = "awake-cat";
        for (std::size_t j = endLine; j-- > 0;) {
            if (lines[j].text != "★ステータス：awake") continue;
            // A visitor is to blame only if its sound is the line directly before the cat's
            // waking. Earlier wakings are not looked at, since the loop breaks after the first one
            // found.
            if (j > 0 && isVisitorCall(lines[j - 1].text)) game.ending = "visitor";
            break;
        }
    } else if (last == "ZVNGameMainLayer::stopGame()") {
        game.ending = "time-up";
    } else {
        game.ending = "cap";
    }
    return game;
}

// --- what the page says ---------------------------------------------------

using Rows = std::vector<std::vector<std::string>>;

// Returns the text of the td cells in the table's tbody, row by row, so header rows in a thead are
// left out. An empty cell becomes an empty string, which the level columns rely on.
Rows tableRows(const pugi::xml_document& page, const std::string& id)
{
    Rows rows;
    const pugi::xpath_node table = page.select_node(("//table[@id='" + id + "']").c_str());
    for (const pugi::xpath_node& tr : table.node().select_nodes("tbody/tr")) {
        std::vector<std::string> cells;
        for (pugi::xml_node td : tr.node().children("td")) cells.push_back(td.text().get());
        rows.push_back(cells);
    }
    return rows;
}

// Plays the whole run again for each test, since googletest builds a new fixture every time. SetUp
// leaves the parsed page in page_ and the logs' contents in games_, and the tests compare the two.
class BalanceReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp also keeps the test's body from running, so the tests can count
        // on a parsed page and kGames logs.
        ASSERT_TRUE(folder_.made());
        out_ = folder_ / "out";
        const fs::path logs = folder_ / "logs";
        ASSERT_EQ(runBalance(out_, "--games " + std::to_string(kGames) + " --seed " + std::to_string(kFirstSeed) +
                                       " --jobs 3 --max-time " + format(kMaxTime, 0) + " --logs '" + logs.string() +
                                       "'"),
                  0)
            << readFile(out_ / "run.txt");
        const pugi::xml_parse_result parsed = page_.load_file((out_ / "report.html").c_str());
        ASSERT_TRUE(parsed) << "report.html is not well-formed: " << parsed.description() << " at byte "
                            << parsed.offset;
        for (int i = 0; i < kGames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "game-%04d.log", i);
            ASSERT_TRUE(fs::exists(logs / name)) << name;
            // Logs are read in number order, so a game's position in games_ is its number;
            // EveryGameRowMatchesItsLog looks games up that way.
            games_.push_back(readLog(logs / name));
        }
    }

    // The pointers lead into games_, which must not grow or shrink while they are in use.
    std::vector<const LoggedGame*> gamesOf(const std::string& bot, const std::string& mode) const
    {
        std::vector<const LoggedGame*> out;
        for (const LoggedGame& g : games_)
            if (g.bot == bot && g.mode == mode) out.push_back(&g);
        return out;
    }

    testsupport::TempFolder folder_{"tobrix-balance-test"};
    fs::path out_;
    pugi::xml_document page_;
    std::vector<LoggedGame> games_;
};

}  // namespace

TEST_F(BalanceReportTest, PageIsOneSelfContainedDocumentWithItsCharts)
{
    const pugi::xml_node html = page_.child("html");
    ASSERT_TRUE(html);
    EXPECT_STREQ(html.child("head").child("title").text().get(), "tobrix balance report");
    for (const char* id : {"findings", "bots", "survival", "scores", "time", "endings", "level-changes", "games"})
        EXPECT_TRUE(page_.select_node(("//section[@id='" + std::string(id) + "']").c_str())) << id;
    EXPECT_GE(page_.select_nodes("//section[@id='findings']/ul/li").size(), 3u);

    // local-name() finds the elements whether or not their names carry a namespace prefix.
    const pugi::xpath_node_set charts = page_.select_nodes("//*[local-name()='svg']");
    EXPECT_EQ(charts.size(), 6u);
    for (const pugi::xpath_node& chart : charts) {
        EXPECT_STREQ(chart.node().attribute("xmlns").value(), "http://www.w3.org/2000/svg");
        EXPECT_FALSE(std::string(chart.node().attribute("viewBox").value()).empty());
        EXPECT_GE(chart.node().select_nodes("*[local-name()='rect' or local-name()='polyline']").size(), 2u);
    }
    // Nothing is fetched: no scripts, links or external images.
    EXPECT_FALSE(page_.select_node("//script | //link | //img | //*[@href] | //*[@src]"));
    // The separate chart file must begin with the svg element itself, with no XML declaration
    // before it.
    EXPECT_EQ(readFile(out_ / "survival.svg").rfind("<svg ", 0), 0u);
}

TEST_F(BalanceReportTest, PageOpensInShortPlainLinesAndFoldsTheGameTable)
{
    // The first section is the short summary, a few lines of a few words each.
    const pugi::xpath_node first = page_.select_node("//body/section[1]");
    ASSERT_TRUE(first);
    EXPECT_STREQ(first.node().attribute("id").value(), "summary");
    const pugi::xpath_node_set lines = first.node().select_nodes("ul/li");
    EXPECT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 6u);
    for (const pugi::xpath_node& line : lines) EXPECT_LE(std::string(line.node().text().get()).size(), 100u);
    // Every game's row, folded away.
    EXPECT_TRUE(page_.select_node("//section[@id='games']/details/table[@id='game-table']"));
    EXPECT_TRUE(page_.select_node("//section[@id='games']/details/summary"));
}

TEST_F(BalanceReportTest, EachBotsLineDiffersByMoreThanColour)
{
    const std::string chart = readFile(out_ / "survival.svg");
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(chart.c_str()));
    std::vector<std::string> colours, dashes;
    // The attribute is compared as text, so the chart has to write the width as "2.0" exactly.
    for (const pugi::xpath_node& line : svg.select_nodes("//*[local-name()='polyline' and @stroke-width='2.0']")) {
        colours.push_back(line.node().attribute("stroke").value());
        dashes.push_back(line.node().attribute("stroke-dasharray").value());
    }
    // each bot's line and its sample in the legend
    ASSERT_EQ(colours.size(), 14u);
    std::sort(colours.begin(), colours.end());
    std::sort(dashes.begin(), dashes.end());
    // unique only drops equal neighbours, hence the sorting; the distance to its result is the
    // number of different values. A line with no dash attribute counts as the empty string, one of
    // the seven patterns.
    EXPECT_EQ(std::unique(colours.begin(), colours.end()) - colours.begin(), 7);
    EXPECT_EQ(std::unique(dashes.begin(), dashes.end()) - dashes.begin(), 7);
}

TEST_F(BalanceReportTest, EveryGameRowMatchesItsLog)
{
    const Rows rows = tableRows(page_, "game-table");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kGames));
    for (const std::vector<std::string>& row : rows) {
        // Eight cells about the game, then one for each level from 2 to 11.
        ASSERT_EQ(row.size(), 18u);
        const LoggedGame& game = games_.at(static_cast<std::size_t>(std::atoi(row[0].c_str())));
        SCOPED_TRACE("game " + row[0]);
        EXPECT_EQ(row[1], game.bot);
        EXPECT_EQ(row[2], game.mode);
        EXPECT_EQ(row[3], game.seed);
        EXPECT_EQ(row[4], std::to_string(game.score));
        EXPECT_EQ(row[5], std::to_string(game.level));
        EXPECT_EQ(row[6], game.ending);
        const double played = std::atof(row[7].c_str());
        // The log of a capped game shows no end of play, so its time has only a lower bound to be
        // checked against.
        if (game.ending == "cap") {
            EXPECT_GE(played, kMaxTime);
        } else {
            // Allows two and a half frames, about 0.04 s, between the page's time and the log's.
            EXPECT_NEAR(played, game.playSeconds, 2.5 * kDt);
        }
        if (game.mode == "short") {
            // Checks both directions: a short game that lasted 60 s must have ended by time-up,
            // and one that ended sooner must not have.
            EXPECT_EQ(game.ending == "time-up", played >= 60.0);
        }
        for (int level = 2; level <= 11; ++level) {
            // Level 2 is in cell 8 and level 11 in cell 17.
            const std::string& cell = row[6 + static_cast<std::size_t>(level)];
            if (game.levelAt.count(level)) {
                EXPECT_NEAR(std::atof(cell.c_str()), game.levelAt.at(level), 2.5 * kDt) << "level " << level;
            } else {
                EXPECT_EQ(cell, "") << "level " << level;
            }
        }
    }
}

TEST_F(BalanceReportTest, ChartFiguresMatchTheLogs)
{
    const char* const endings[] = {"speed-limit", "awake-cat", "visitor", "time-up", "cap"};
    for (const char* ending : endings) {
        // An ending that no game had would only compare zeros with zeros in the table below.
        EXPECT_TRUE(std::any_of(games_.begin(), games_.end(), [&](const LoggedGame& g) { return g.ending == ending; }))
            << "no game of the run ended by " << ending << "; pick seeds (kFirstSeed) that cover every ending";
    }
    for (const std::vector<std::string>& row : tableRows(page_, "ending-table")) {
        ASSERT_EQ(row.size(), 7u);
        SCOPED_TRACE(row[0] + " " + row[1]);
        const auto games = gamesOf(row[0], row[1]);
        for (int e = 0; e < 5; ++e) {
            const auto n = std::count_if(games.begin(), games.end(), [&](auto* g) { return g->ending == endings[e]; });
            EXPECT_EQ(row[2 + e], std::to_string(n)) << endings[e];
        }
    }

    const Rows survival = tableRows(page_, "survival-table");
    EXPECT_EQ(survival.size(), 7u);
    for (const std::vector<std::string>& row : survival) {
        ASSERT_EQ(row.size(), 13u);
        SCOPED_TRACE(row[0]);
        const auto games = gamesOf(row[0], "endless");
        EXPECT_EQ(row[1], std::to_string(games.size()));
        for (int level = 1; level <= 11; ++level) {
            // A game counts for every level up to its highest, so one that reached level 4 is in
            // the columns for 1, 2, 3 and 4.
            const auto n = std::count_if(games.begin(), games.end(), [&](auto* g) { return g->level >= level; });
            // Level 1 is in cell 2, after the bot and its number of games. Starting from 100.0
            // keeps the division out of whole numbers.
            EXPECT_EQ(row[1 + static_cast<std::size_t>(level)], format(100.0 * n / games.size(), 1)) << level;
        }
    }

    for (const std::vector<std::string>& row : tableRows(page_, "score-table")) {
        ASSERT_EQ(row.size(), 9u);
        SCOPED_TRACE(row[0] + " " + row[1]);
        std::vector<int> scores;
        for (const LoggedGame* g : gamesOf(row[0], row[1])) scores.push_back(g->score);
        ASSERT_FALSE(scores.empty());
        std::sort(scores.begin(), scores.end());
        const std::size_t n = scores.size();
        // An even count takes the mean of the middle two: scores 3 and 8 give 5.5.
        const double median = n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
        EXPECT_EQ(row[2], std::to_string(n));
        EXPECT_EQ(row[3], std::to_string(scores.front()));
        EXPECT_EQ(row[5], format(median, 1));
        EXPECT_EQ(row[7], std::to_string(scores.back()));
    }
}

TEST_F(BalanceReportTest, LevelChangeFiguresMatchTheLogs)
{
    std::map<int, std::map<std::string, int>> byLevel;
    std::map<int, std::map<std::string, int>> byBin;  // first frame of the 5-frame bin, 60 and more in one
    int changes = 0;
    for (const LoggedGame& g : games_) {
        for (const LoggedChange& c : g.changes) {
            byLevel[c.level][c.outcome]++;
            // Frame 23 falls in bin 20 (23 / 5 = 4, times 5). Frame 75 would be bin 75, but the
            // limit of 12 puts it in bin 60.
            byBin[std::min(c.dragFrame / 5, 12) * 5][c.outcome]++;
            ++changes;
        }
    }
    ASSERT_GT(changes, 0) << "no game of the run raised its level";
    const char* const outcomes[] = {"clean", "stirred", "woke", "ended"};

    const Rows levels = tableRows(page_, "level-change-level-table");
    // Levels 2 to 11, including those no game reached: looking them up in byLevel yields 0, and
    // the page must show 0 as well.
    ASSERT_EQ(levels.size(), 10u);
    for (const std::vector<std::string>& row : levels) {
        ASSERT_EQ(row.size(), 5u);
        const int level = std::atoi(row[0].c_str());
        for (int o = 0; o < 4; ++o)
            EXPECT_EQ(row[1 + o], std::to_string(byLevel[level][outcomes[o]]))
                << "level " << level << " " << outcomes[o];
    }
    const Rows bins = tableRows(page_, "drag-frame-table");
    // Bins 0, 5 and so on up to 60.
    ASSERT_EQ(bins.size(), 13u);
    for (const std::vector<std::string>& row : bins) {
        ASSERT_EQ(row.size(), 5u);
        // atoi stops at the first character that is not a digit, so the label only has to begin
        // with the bin's first frame.
        const int first = std::atoi(row[0].c_str());
        for (int o = 0; o < 4; ++o)
            EXPECT_EQ(row[1 + o], std::to_string(byBin[first][outcomes[o]])) << row[0] << " " << outcomes[o];
    }
}

// The figures depend on the seeds alone: not on how many workers played the games.
TEST(BalanceRunTest, SameSeedsGiveTheSameReportWhateverTheWorkers)
{
    testsupport::TempFolder folder("tobrix-balance-test");
    ASSERT_TRUE(folder.made());
    const std::string args = "--games 7 --max-time 60 --seed 40";
    ASSERT_EQ(runBalance(folder / "one", args + " --jobs 1"), 0);
    ASSERT_EQ(runBalance(folder / "three", args + " --jobs 3"), 0);
    ASSERT_EQ(runBalance(folder / "other", "--games 7 --max-time 60 --seed 41 --jobs 3"), 0);
    const std::string one = readFile(folder / "one" / "report.html");
    ASSERT_FALSE(one.empty());
    // Compared byte for byte, so the page may not hold anything that varies between runs, such as
    // the time or the number of jobs.
    EXPECT_EQ(one, readFile(folder / "three" / "report.html"));
    // Another seed must change the page; otherwise a report that ignored its games would pass the
    // comparison above.
    EXPECT_NE(one, readFile(folder / "other" / "report.html"));
}

// Each line has a single bad option: a zero, a word, a negative number or an unknown name. The
// tool must exit with status 2 and write no report.
TEST(BalanceRunTest, BadCommandLinesAreRefused)
{
    testsupport::TempFolder folder("tobrix-balance-test");
    ASSERT_TRUE(folder.made());
    for (const char* args : {"--games 0", "--games many", "--jobs 0", "--max-time -1", "--seed -3", "--frobnicate"}) {
        EXPECT_EQ(runBalance(folder.path(), args), 2) << args;
        EXPECT_FALSE(fs::exists(folder / "report.html")) << args;
    }
}
