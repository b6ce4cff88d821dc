/*
 * Builds the whole HTML report as one string from the aggregated figures and the single game
 * records. Each section function fills a Table and, where there is something to draw, the input of
 * a chart, then hands both to section(), which wraps them in a heading and an explanation;
 * reportPage strings the sections together. A bot's look follows from its position in
 * f.strategies, so it keeps its colour across the line and box charts. Plain text is escaped on
 * its way into the page, while section bodies are inserted as finished markup.
 */
#include "Report.h"

#include "Charts.h"
#include "Findings.h"
#include "Strategy.h"
#include "Svg.h"

namespace {

// One look per bot in family order: colours from a colour-blind-safe palette
// (no two of them blues), and a dash pattern and marker of its own, so the
// lines part without colour too.
struct BotStyle {
    const char* colour;
    const char* dashes;
    Marker marker;
};
// Picked by a bot's position, so inserting or reordering entries changes the look of every bot
// from there on.
const BotStyle kBotStyles[] = {
    {"#0072B2", "", Marker::Circle},
    {"#E69F00", "8 4", Marker::Square},
    {"#D55E00", "2 3", Marker::Triangle},
    {"#009E73", "10 3 2 3", Marker::Diamond},
    {"#CC79A7", "4 2", Marker::InvertedTriangle},
    {"#000000", "12 4", Marker::Cross},
    {"#999999", "1 2 6 2", Marker::Star},
};
// Indexed by the value of Ending, so the order must follow the enum. If kEndingCount grows without
// a new colour here, the extra entry is silently a null pointer.
const char* const kEndingColours[kEndingCount] = {"#D55E00", "#E69F00", "#CC79A7", "#56B4E9", "#999999"};
// This and the colours below follow the order of LevelChange::Outcome; the table headers in
// levelChangeSection spell out the same order by hand.
const char* const kOutcomeNames[kOutcomes] = {"clean", "stirred the cat", "woke the cat", "ended the game"};
const char* const kOutcomeColours[kOutcomes] = {"#009E73", "#E69F00", "#D55E00", "#000000"};
// Indexed from 0, one less than GamePlan::mode, where endless is 1 and short is 2.
const char* const kModeNames[kModes] = {"endless", "short"};

// Wraps around when there are more bots than styles: with seven styles, the bot at index 7 looks
// like the one at index 0.
const BotStyle& botStyle(std::size_t i) { return kBotStyles[i % (sizeof kBotStyles / sizeof *kBotStyles)]; }

// A mean over this many times the median of all means is left off the chart's scale.
constexpr double kOutlierFactor = 5;

std::string botColour(std::size_t i) { return botStyle(i).colour; }

// Gives a line its values together with the bot's colour, dashes and marker, so every line chart
// shows the same bot alike.
Series botSeries(std::size_t i, const std::string& name, std::vector<double> values)
{
    const BotStyle& style = botStyle(i);
    return {name, style.colour, std::move(values), style.dashes, style.marker};
}

std::string levelTick(int level) { return std::to_string(level); }

// A table with a header row; cells are escaped.
class Table {
public:
    // The id goes into the markup unescaped, so it has to be a plain literal; the stylesheet also
    // selects some tables by it.
    Table(const std::string& id, const std::vector<std::string>& header) : id_(id)
    {
        html_ = "<table id=\"" + id + "\">\n<thead><tr>";
        for (const std::string& h : header) html_ += "<th>" + escapeXml(h) + "</th>";
        html_ += "</tr></thead>\n<tbody>\n";
    }
    // Does not compare the number of cells with the header; the caller must supply one cell per
    // column in header order.
    void row(const std::vector<std::string>& cells)
    {
        html_ += "<tr>";
        for (const std::string& c : cells) html_ += "<td>" + escapeXml(c) + "</td>";
        html_ += "</tr>\n";
    }
    // Adds the closing tags to a copy, so asking for the text does not stop further rows from
    // being added.
    std::string str() const { return html_ + "</tbody>\n</table>\n"; }

private:
    std::string id_, html_;
};

// Escapes title and about but not id or body. Pass body text that has already been escaped, and
// never put markup into about, where it would show up as literal characters.
std::string section(const std::string& id, const std::string& title, const std::string& about, const std::string& body)
{
    return "<section id=\"" + id + "\">\n<h2>" + escapeXml(title) + "</h2>\n<p>" + escapeXml(about) + "</p>\n" + body +
           "</section>\n";
}

std::string survivalSection(const Figures& f)
{
    std::vector<std::string> header = {"bot", "endless games"};
    for (int l = 1; l <= kLevels; ++l) header.push_back("level " + std::to_string(l) + " %");
    Table table("survival-table", header);
    for (const StrategyFigures& s : f.strategies) {
        std::vector<std::string> cells = {s.name, std::to_string(s.endlessGames)};
        // Survival is held as a share from 0 to 1, so 0.875 appears as 87.5 under a header that
        // carries the percent sign.
        for (double v : s.survival) cells.push_back(fixed(v * 100, 1));
        table.row(cells);
    }
    return section("survival", "Survival by level",
                   "The share of each bot's endless games that reached each level (every game starts at level 1; "
                   "every ten captures raise the level). A steep step down is a wall, a gentle slope a smooth rise.",
                   survivalChart(f) + table.str());
}

std::string scoreSection(const Figures& f)
{
    std::vector<BoxRow> rows;
    Table table("score-table",
                {"bot", "mode", "games", "lowest", "first quartile", "median", "third quartile", "highest", "mean"});
    // Mode is the outer loop, so all endless rows come first and the bots can be compared within
    // one mode.
    for (int m = 0; m < kModes; ++m) {
        for (std::size_t i = 0; i < f.strategies.size(); ++i) {
            const StrategyFigures& s = f.strategies[i];
            const ScoreSummary& sc = s.scores[m];
            // A bot without games in this mode has no quartiles to show, so it gets neither box
            // nor row. The index i still advances, so the remaining bots keep their colours.
            if (sc.games == 0) continue;
            rows.push_back({s.name + " · " + kModeNames[m], botColour(i), sc.low, sc.quarter, sc.median,
                            sc.threeQuarters, sc.high, sc.mean});
            table.row({s.name, kModeNames[m], std::to_string(sc.games), fixed(sc.low, 0), fixed(sc.quarter, 1),
                       fixed(sc.median, 1), fixed(sc.threeQuarters, 1), fixed(sc.high, 0), fixed(sc.mean, 2)});
        }
    }
    return section("scores", "Score distribution",
                   "Captures per game for each bot and mode: whiskers from the lowest to the highest score, the box "
                   "from the first to the third quartile, a black bar at the median and a white dot at the mean.",
                   drawBoxChart("Score distribution", "captures per game", rows) + table.str());
}

// Draws the mean seconds per level as one line per bot and lists the same means in a table. The
// chart's scale can only be settled after every series is filled, because the outlier limit is
// taken from all the means together.
std::string timeSection(const Figures& f)
{
    LineChart chart;
    chart.title = "Time spent per level (endless games)";
    chart.xLabel = "level";
    chart.yLabel = "mean seconds of play";
    std::vector<std::string> header = {"bot"};
    for (int l = 1; l <= kLevels; ++l) {
        chart.xTicks.push_back(levelTick(l));
        header.push_back("level " + std::to_string(l) + " s");
    }
    Table table("time-table", header);
    for (std::size_t i = 0; i < f.strategies.size(); ++i) {
        const StrategyFigures& s = f.strategies[i];
        Series series = botSeries(i, s.name, {});
        std::vector<std::string> cells = {s.name};
        for (int l = 0; l < kLevels; ++l) {
            cells.push_back(fixed(s.secondsInLevel[l], 2));
            // The chart places values by position, so leaving one out is harmless only at the end
            // of the line. That holds as long as survival stays at 0 once it has dropped there; a
            // gap in the middle would shift the later values one level to the left. The table gets
            // a cell for every level regardless.
            if (s.survival[l] > 0) series.values.push_back(s.secondsInLevel[l]);
        }
        chart.series.push_back(series);
        table.row(cells);
    }
    // A bot stuck at one level until the time cap would flatten every other line.
    std::vector<double> all;
    for (const Series& s : chart.series) all.insert(all.end(), s.values.begin(), s.values.end());
    // The factor is the constant quoted in the section's text, so chart and explanation stay in
    // step. With a median of 12 s, for instance, means over 60 s leave the scale.
    chart.clipAbove = clipForOutliers(all, kOutlierFactor);
    return section("time", "Time spent per level",
                   "Mean seconds of play spent in each level by the endless games that reached it, including the "
                   "level a game ended in; a bot's line stops after the last level any of its games reached. A mean "
                   "over " +
                       fixed(kOutlierFactor, 0) +
                       " times the median of them all is drawn as an arrow on the chart's top edge with its value, "
                       "so that the others stay readable; the table gives every mean.",
                   drawLineChart(chart) + table.str());
}

// Shows the ending counts of each bot and mode as share bars and as a table. Names, colours,
// header cells and row values are all filled by the same index e, which is what keeps a bar's
// segments matched to their legend.
std::string endingSection(const Figures& f)
{
    Parts parts;
    std::vector<std::string> header = {"bot", "mode"};
    for (int e = 0; e < kEndingCount; ++e) {
        parts.names.push_back(endingName(static_cast<Ending>(e)));
        parts.colours.push_back(kEndingColours[e]);
        header.push_back(endingName(static_cast<Ending>(e)));
    }
    Table table("ending-table", header);
    std::vector<StackRow> rows;
    for (int m = 0; m < kModes; ++m) {
        for (const StrategyFigures& s : f.strategies) {
            StackRow row{s.name + " · " + kModeNames[m], {}};
            std::vector<std::string> cells = {s.name, kModeNames[m]};
            int total = 0;
            for (int e = 0; e < kEndingCount; ++e) {
                // Raw counts go in here, not shares; the table shows the same numbers.
                row.values.push_back(s.endings[m][e]);
                cells.push_back(std::to_string(s.endings[m][e]));
                total += s.endings[m][e];
            }
            // A bot that played no games in this mode has no whole to take shares of, so the row
            // is dropped from both bars and table.
            if (total == 0) continue;
            rows.push_back(row);
            table.row(cells);
        }
    }
    return section("endings", "How games end",
                   "speed-limit: a drag reached the level's speed limit; awake-cat: the cat, woken by the drag, "
                   "caught the player still holding a treat; visitor: the same after a crow, chicken or fly woke the "
                   "cat; time-up: the short mode's sixty seconds ran out; cap: still playing at the run's time cap.",
                   drawShareBars("How games end", parts, rows) + table.str());
}

// Presents the level changes three ways: by the frame of the drag, by the level reached and by
// bot. Both column charts share one set of names and colours, so an outcome looks the same in
// each.
std::string levelChangeSection(const Figures& f)
{
    Parts parts;
    for (int o = 0; o < kOutcomes; ++o) {
        parts.names.push_back(kOutcomeNames[o]);
        parts.colours.push_back(kOutcomeColours[o]);
    }
    std::vector<StackRow> columns;
    // The header names the outcomes by hand while the rows loop up to kOutcomes, so a new outcome
    // needs a column here and in the two tables below.
    Table bins("drag-frame-table", {"drag frames", "clean", "stirred", "woke", "ended"});
    for (const DragFrameBin& b : f.dragFrames) {
        // The last bin is open-ended. If bins were 5 frames wide, one starting at 10 would read
        // "10-14", or "10+" as the last.
        const std::string label =
            b.last ? std::to_string(b.firstFrame) + "+"
                   : std::to_string(b.firstFrame) + "-" + std::to_string(b.firstFrame + kDragFrameBin - 1);
        StackRow column{label, {}};
        std::vector<std::string> cells = {label};
        for (int o = 0; o < kOutcomes; ++o) {
            column.values.push_back(b.outcomes[o]);
            cells.push_back(std::to_string(b.outcomes[o]));
        }
        columns.push_back(column);
        bins.row(cells);
    }
    Table byBot("level-change-table", {"bot", "level changes", "clean", "stirred", "woke", "ended"});
    for (const StrategyFigures& s : f.strategies) {
        int total = 0;
        // The total is the sum of the outcomes, as each level change has exactly one; a bot
        // without any still gets a row of zeros.
        for (int v : s.levelChangeOutcomes) total += v;
        std::vector<std::string> cells = {s.name, std::to_string(total)};
        for (int v : s.levelChangeOutcomes) cells.push_back(std::to_string(v));
        byBot.row(cells);
    }
    Table byLevel("level-change-level-table", {"new level", "clean", "stirred", "woke", "ended"});
    std::vector<StackRow> levels;
    // Starts at 2 because a game begins at level 1 and cannot be raised to it. changesTo counts
    // from 0, so the changes to level 2 are at index 1.
    for (int l = 2; l <= kLevels; ++l) {
        std::vector<std::string> cells = {std::to_string(l)};
        StackRow column{std::to_string(l), {}};
        for (int v : f.changesTo[l - 1]) {
            cells.push_back(std::to_string(v));
            column.values.push_back(v);
        }
        byLevel.row(cells);
        levels.push_back(column);
    }
    return section(
        "level-changes", "When the level change meets the drag",
        "Every level change comes at a capture, while the finger that made it is still down. The columns count "
        "level changes by the frame of the drag at which they came (frames since the finger went down, in bins of " +
            std::to_string(kDragFrameBin) +
            "), coloured by what the rest of that touch did under the new level's thresholds before the finger was "
            "lifted: nothing, stirred the cat, woke it, or ended the game.",
        drawStackedColumns("Frame of the drag at which the level changed", "frames since the finger went down",
                           "level changes", parts, columns) +
            bins.str() +
            drawStackedColumns("The same level changes by the level they raised to", "new level", "level changes",
                               parts, levels) +
            byLevel.str() + byBot.str());
}

// Lists the records in the order given, without regrouping them by bot or mode. The table is
// folded into a details element, since it has one row per game and can grow long.
std::string gamesSection(const std::vector<GameRecord>& records)
{
    std::vector<std::string> header = {"game", "bot", "mode", "seed", "score", "level", "ending", "play s"};
    for (int l = 2; l <= kLevels; ++l) header.push_back("level " + std::to_string(l) + " at s");
    Table table("game-table", header);
    for (const GameRecord& r : records) {
        // The cast turns a negative index into a huge one, so the single bounds check below
        // catches both directions and prints "?" instead of reading outside the family.
        const std::size_t s = static_cast<std::size_t>(r.plan.strategy);
        const auto& family = botFamily();
        std::vector<std::string> cells = {std::to_string(r.plan.index),
                                          s < family.size() ? family[s].name : "?",
                                          r.plan.mode == 2 ? "short" : "endless",
                                          std::to_string(r.plan.seed),
                                          std::to_string(r.score),
                                          std::to_string(r.level),
                                          endingName(r.ending),
                                          fixed(r.playTime, 2)};
        // levelStart is indexed by the level itself, unlike the zero-based arrays in the figures,
        // and has room up to level 11. A negative time means never reached and leaves the cell
        // empty, so it cannot be mistaken for 0 s.
        for (int l = 2; l <= kLevels; ++l) cells.push_back(r.levelStart[l] >= 0 ? fixed(r.levelStart[l], 2) : "");
        table.row(cells);
    }
    return section("games", "Every game",
                   "One row per game: its bot, mode and seed, the captures it scored, the highest level, how it "
                   "ended, the seconds of play, and the second of play at which each level began.",
                   "<details>\n<summary>The " + std::to_string(records.size()) + " games, one row each</summary>\n" +
                       table.str() + "</details>\n");
}

// The names and descriptions come from the figures, but the paragraph about shared behaviour is
// fixed text: the 15 % and 0.25 s in it do not follow the strategies' settings and have to be
// updated by hand.
std::string botsSection(const Figures& f)
{
    Table table("bot-table", {"bot", "what it does"});
    for (const StrategyFigures& s : f.strategies) table.row({s.name, s.description});
    return section("bots", "The bots",
                   "Every bot reaches for the lowest treat it can drag while the cat sleeps, drags it straight down "
                   "past the capture line with an unsteady hand (its speed wanders about 15 % around the profile), "
                   "lets go when it sees the cat awake and waits for it to sleep again. It sees every change a "
                   "reaction time late (log-normal, median 0.25 s unless said otherwise), including the capture and "
                   "the new level it brings.",
                   table.str());
}

// Goes into the style element unescaped. #game-table and #bot-table must match the ids given to
// those tables; the #bot-table rule wins over the general right alignment because an id selector
// is more specific.
const char* const kStyle = "body{font-family:sans-serif;max-width:760px;margin:2em auto;padding:0 1em;color:#222}"
                           "table{border-collapse:collapse;font-size:12px;margin:0.5em 0 1.5em}"
                           "th,td{border:1px solid #ccc;padding:2px 6px;text-align:right}"
                           "th:first-child,td:first-child{text-align:left}"
                           "#game-table{font-size:11px}svg{display:block;margin:1em 0}"
                           "li{margin:0.4em 0}#bot-table td{text-align:left}";

}  // namespace

// Lies outside the unnamed namespace so that other code can link to it as well; survivalSection
// uses it for the page. Values stay shares from 0 to 1 here, with percent set on the chart,
// whereas the table multiplies by 100 itself.
std::string survivalChart(const Figures& f)
{
    LineChart chart;
    chart.title = "Survival by level (endless games)";
    chart.xLabel = "level";
    chart.yLabel = "games reaching the level";
    chart.percent = true;
    for (int l = 1; l <= kLevels; ++l) chart.xTicks.push_back(levelTick(l));
    for (std::size_t i = 0; i < f.strategies.size(); ++i) {
        const StrategyFigures& s = f.strategies[i];
        // The inner braces copy the fixed-size array into a vector through its iterators. Levels
        // that nobody reached stay in as zeros, so these lines run to the last level, unlike those
        // of the time chart.
        chart.series.push_back(botSeries(i, s.name, {s.survival.begin(), s.survival.end()}));
    }
    return drawLineChart(chart);
}

// Figures and records must come from the same run: the opening paragraph counts f.games, the last
// section counts the records, and nothing here compares the two. The result is a complete page
// with its style inline, ready to be written out.
std::string reportPage(const Figures& f, const std::vector<GameRecord>& records)
{
    std::string page = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\"/>\n<title>tobrix balance report</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<h1>tobrix balance report</h1>\n";
    page += "<p id=\"run\">" + std::to_string(f.games) + " bot games, seeds " + std::to_string(f.firstSeed) + " to " +
            std::to_string(f.lastSeed) + ", " + std::to_string(f.strategies.size()) +
            " bots taking turns, each playing endless and short games in turn; a game still running after " +
            fixed(f.maxPlaySeconds, 0) + " s of play is stopped.</p>\n";
    page += "<section id=\"summary\">\n<h2>In short</h2>\n<ul>\n";
    // summary() and findings() return plain text, so each line is escaped here before it becomes a
    // list item.
    for (const std::string& line : summary(f)) page += "<li>" + escapeXml(line) + "</li>\n";
    page += "</ul>\n</section>\n";
    page += "<section id=\"findings\">\n<h2>What the charts show</h2>\n<ul>\n";
    for (const std::string& line : findings(f)) page += "<li>" + escapeXml(line) + "</li>\n";
    page += "</ul>\n</section>\n";
    // The order of this sum is the order on the page. Each function returns a closed section, so
    // sections can be moved or dropped without touching the others.
    page += botsSection(f) + survivalSection(f) + scoreSection(f) + timeSection(f) + endingSection(f) +
            levelChangeSection(f) + gamesSection(records);
    page += "</body>\n</html>\n";
    return page;
}
