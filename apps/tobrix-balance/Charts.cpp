/*
 * Lays out four kinds of chart and returns each as SVG text. A drawing function finds the scale
 * from its data, turns values into pixels, and adds grid, labels and shapes to one Svg, whose y
 * grows downwards. The charts with a legend first draw it on a scratch Svg, because its number of
 * rows decides where the plot begins and how high the real drawing must be. Nothing is kept
 * between calls.
 */
#include "Charts.h"

#include <algorithm>
#include <cmath>

#include "Svg.h"

namespace {

constexpr double kWidth = 720;
constexpr double kPi = 3.14159265358979323846;
const char* const kAxis = "#444444";
const char* const kGrid = "#dddddd";

// The smallest round number at or above `v` whose fifths are round too.
double niceCeiling(double v)
{
    // An axis that ends at 1 keeps the callers from dividing by zero when there are no values or
    // all are zero.
    if (v <= 0) return 1;
    // The power of ten at or below v: for 23 it is 10, and 10, 15 and 20 are too small, so the
    // axis ends at 25 with ticks 5 apart.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= v) return step * power;
    return 10 * power;
}

std::string tickLabel(double v, bool percent)
{
    if (percent) return fixed(v * 100, 0) + " %";
    // A tick computed as yMax * t / 5 can miss a whole number by a rounding error, hence the
    // tolerance; 5 is written without decimals, 0.5 with one.
    return std::fabs(v - std::round(v)) < 1e-9 ? fixed(v, 0) : fixed(v, 1);
}

void marker(Svg& svg, Marker shape, double x, double y, const std::string& colour, const std::string& tip = "")
{
    const double r = 3.5;
    switch (shape) {
        case Marker::Circle:
            svg.circle(x, y, r, colour, tip);
            break;
        case Marker::Square:
            svg.rect(x - r, y - r, 2 * r, 2 * r, colour, tip);
            break;
        case Marker::Diamond:
            svg.polygon({{x, y - r - 1}, {x + r + 1, y}, {x, y + r + 1}, {x - r - 1, y}}, colour, tip);
            break;
        case Marker::Triangle:
            svg.polygon({{x, y - r - 1}, {x + r + 1, y + r}, {x - r - 1, y + r}}, colour, tip);
            break;
        case Marker::InvertedTriangle:
            svg.polygon({{x, y + r + 1}, {x + r + 1, y - r}, {x - r - 1, y - r}}, colour, tip);
            break;
        case Marker::Cross:
            // Twelve corners, clockwise from the upper left arm; the four inner ones lie 1 pixel
            // from the centre and give the arms their thickness.
            svg.polygon({{x - r, y - r - 1},
                         {x, y - 1},
                         {x + r, y - r - 1},
                         {x + r + 1, y - r},
                         {x + 1, y},
                         {x + r + 1, y + r},
                         {x + r, y + r + 1},
                         {x, y + 1},
                         {x - r, y + r + 1},
                         {x - r - 1, y + r},
                         {x - 1, y},
                         {x - r - 1, y - r}},
                        colour, tip);
            break;
        case Marker::Star: {
            std::vector<std::pair<double, double>> points;
            for (int k = 0; k < 10; ++k) {
                // Ten corners 36 degrees apart, starting straight up, at radius 5 for even k and
                // 1.75 for odd k.
                const double a = -kPi / 2 + k * kPi / 5, radius = k % 2 ? r * 0.5 : r + 1.5;
                points.emplace_back(x + radius * std::cos(a), y + radius * std::sin(a));
            }
            svg.polygon(points, colour, tip);
            break;
        }
    }
}

// One entry of a legend: a swatch of colour, or a stretch of line with its
// dashes and marker when `series` is given.
struct LegendEntry {
    // An entry with a series borrows it from the caller's chart and must not outlive it.
    std::string name, colour;
    const Series* series = nullptr;
};

// Draws the legend from `top`, wrapping at the chart's width; returns the y below it.
double legend(Svg& svg, double left, double top, const std::vector<LegendEntry>& entries)
{
    double x = left, y = top;
    for (const LegendEntry& e : entries) {
        const double sample = e.series ? 28 : 12;
        // The text width is estimated at 7 pixels a byte, as no font is measured: a ten-letter
        // name with a line sample takes 28 + 10 + 70 = 108 pixels.
        const double w = sample + 10 + 7.0 * static_cast<double>(e.name.size());
        // x > left keeps a name too long for any row from wrapping at the start of one and leaving
        // an empty row before it.
        if (x + w > kWidth - 10 && x > left) {
            x = left;
            y += 18;
        }
        if (e.series) {
            svg.polyline({{x, y - 4}, {x + sample, y - 4}}, e.colour, 2, e.series->dashes);
            marker(svg, e.series->marker, x + sample / 2, y - 4, e.colour);
        } else {
            svg.rect(x, y - 10, 12, 12, e.colour);
        }
        svg.text(x + sample + 4, y, e.name, "start", 12);
        x += w + 12;
    }
    // With top at 44, one row gives 58 and two rows give 76.
    return y + 14;
}

double legend(Svg& svg, double left, double top, const std::vector<std::string>& names,
              const std::vector<std::string>& colours)
{
    // Names and colours are paired by index, so there must be at least as many colours as names.
    std::vector<LegendEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], colours[i]});
    return legend(svg, left, top, entries);
}

}  // namespace

double clipForOutliers(std::vector<double> values, double factor)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values.
    const double median = values[values.size() / 2];
    double top = 0;
    // With 10, 12, 14, 16 and 90 and a factor of 3 the limit is 42, so top becomes 16 and the axis
    // ends at 20.
    for (double v : values)
        if (v <= factor * median) top = std::max(top, v);
    // A median of 0 also gives 0: top then stays at 0, which cannot serve as the end of an axis.
    return values.back() > factor * median && top > 0 ? niceCeiling(top) : 0;
}

std::string drawLineChart(const LineChart& chart)
{
    std::vector<LegendEntry> entries;
    double top = 0;
    for (const Series& s : chart.series) {
        // s must be a reference into chart.series, since the entry keeps its address for both
        // legend calls.
        entries.push_back({s.name, s.colour, &s});
        for (double v : s.values) top = std::max(top, v);
    }
    const bool clipped = chart.clipAbove > 0 && top > chart.clipAbove;
    // A percent axis ends at 1 whatever the data or clipAbove say.
    const double yMax = chart.percent ? 1.0 : clipped ? chart.clipAbove : niceCeiling(top);
    const double left = 64, right = 20, plotHeight = 240;

    // Measure the legend first, on a scratch drawing.
    Svg scratch(kWidth, 0, "");
    // The start at 44 and the entries must match the real legend call below, or the plot would not
    // begin right under the legend.
    const double legendBottom = legend(scratch, left, 44, entries);
    // The wider gap holds the arrows and values written above the top edge.
    const double plotTop = legendBottom + (clipped ? 24 : 10);
    const double height = plotTop + plotHeight + 48;
    Svg svg(kWidth, height, chart.title);
    svg.text(kWidth / 2, 22, chart.title, "middle", 15, true);
    legend(svg, left, 44, entries);

    const double plotWidth = kWidth - left - right;
    const std::size_t n = chart.xTicks.size();
    // With one tick n - 1 would be a zero divisor, so that point sits at the left edge; three
    // ticks fall at 64, 382 and 700.
    auto xAt = [&](std::size_t i) { return left + (n > 1 ? plotWidth * static_cast<double>(i) / (n - 1) : 0); };
    // The subtraction from 1 turns the scale over, as y grows downwards: yMax maps to plotTop and
    // 0 to the bottom line.
    auto yAt = [&](double v) { return plotTop + plotHeight * (1 - v / yMax); };
    for (int t = 0; t <= 5; ++t) {
        const double v = yMax * t / 5;
        svg.line(left, yAt(v), left + plotWidth, yAt(v), t == 0 ? kAxis : kGrid);
        svg.text(left - 6, yAt(v) + 4, tickLabel(v, chart.percent), "end", 11);
    }
    for (std::size_t i = 0; i < n; ++i) svg.text(xAt(i), plotTop + plotHeight + 16, chart.xTicks[i], "middle", 11);
    svg.text(left + plotWidth / 2, plotTop + plotHeight + 38, chart.xLabel, "middle", 12);
    svg.verticalText(16, plotTop + plotHeight / 2, chart.yLabel, 12);

    for (const Series& s : chart.series) {
        std::vector<std::pair<double, double>> points;
        // Stopping at n drops values that have no tick, which also keeps the tick lookup for the
        // tip in range. min() makes the line run along the top edge where a value is clipped,
        // while the tip still tells the true value.
        for (std::size_t i = 0; i < s.values.size() && i < n; ++i)
            points.emplace_back(xAt(i), yAt(std::min(s.values[i], yMax)));
        svg.polyline(points, s.colour, 2, s.dashes);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string tip = s.name + ", " + chart.xTicks[i] + ": " + tickLabel(s.values[i], chart.percent);
            if (s.values[i] <= yMax) {
                marker(svg, s.marker, points[i].first, points[i].second, s.colour, tip);
                continue;
            }
            // Off the top: an arrow on the edge and the value itself.
            const double x = points[i].first, y = plotTop;
            svg.polygon({{x, y - 12}, {x + 6, y - 3}, {x - 6, y - 3}}, s.colour, tip);
            svg.text(x + 8, y - 4, fixed(s.values[i], 0) + " ↑", "start", 11);
        }
    }
    return svg.str();
}

std::string drawBoxChart(const std::string& title, const std::string& xLabel, const std::vector<BoxRow>& rows)
{
    const double left = 170, right = 20, rowHeight = 26, plotTop = 40;
    const double plotHeight = rowHeight * static_cast<double>(rows.size());
    const double height = plotTop + plotHeight + 48;
    double top = 0;
    for (const BoxRow& r : rows) top = std::max(top, r.high);
    // The axis starts at 0 and ends by the high values alone, so a row's other figures must not
    // exceed its high if they are to stay inside the plot.
    const double xMax = niceCeiling(top);
    const double plotWidth = kWidth - left - right;
    auto xAt = [&](double v) { return left + plotWidth * v / xMax; };

    Svg svg(kWidth, height, title);
    svg.text(kWidth / 2, 22, title, "middle", 15, true);
    for (int t = 0; t <= 5; ++t) {
        const double v = xMax * t / 5;
        svg.line(xAt(v), plotTop, xAt(v), plotTop + plotHeight, t == 0 ? kAxis : kGrid);
        svg.text(xAt(v), plotTop + plotHeight + 16, tickLabel(v, false), "middle", 11);
    }
    svg.text(left + plotWidth / 2, plotTop + plotHeight + 38, xLabel, "middle", 12);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BoxRow& r = rows[i];
        const double mid = plotTop + rowHeight * (static_cast<double>(i) + 0.5);
        svg.text(left - 8, mid + 4, r.label, "end", 12);
        // SVG paints later shapes over earlier ones, so the order matters: the box covers the
        // whisker line, then the median bar and the mean dot go on top of the box.
        svg.line(xAt(r.low), mid, xAt(r.high), mid, r.colour, 1.5);
        svg.line(xAt(r.low), mid - 6, xAt(r.low), mid + 6, r.colour, 1.5);
        svg.line(xAt(r.high), mid - 6, xAt(r.high), mid + 6, r.colour, 1.5);
        const std::string tip = r.label + ": lowest " + fixed(r.low, 0) + ", quartiles " + fixed(r.quarter, 1) + " / " +
                                fixed(r.median, 1) + " / " + fixed(r.threeQuarters, 1) + ", highest " +
                                fixed(r.high, 0) + ", mean " + fixed(r.mean, 1);
        // At least 1 pixel wide, so that a box with equal quartiles still shows and can carry the
        // tip.
        svg.rect(xAt(r.quarter), mid - 8, std::max(1.0, xAt(r.threeQuarters) - xAt(r.quarter)), 16, r.colour, tip);
        svg.line(xAt(r.median), mid - 9, xAt(r.median), mid + 9, "#000000", 2.5);
        svg.circle(xAt(r.mean), mid, 3, "#ffffff");
    }
    return svg.str();
}

std::string drawShareBars(const std::string& title, const Parts& parts, const std::vector<StackRow>& rows)
{
    const double left = 170, right = 20, rowHeight = 24;
    Svg scratch(kWidth, 0, "");
    const double plotTop = legend(scratch, left, 44, parts.names, parts.colours) + 8;
    const double plotHeight = rowHeight * static_cast<double>(rows.size());
    const double height = plotTop + plotHeight + 40;
    const double plotWidth = kWidth - left - right;

    Svg svg(kWidth, height, title);
    svg.text(kWidth / 2, 22, title, "middle", 15, true);
    legend(svg, left, 44, parts.names, parts.colours);
    for (int t = 0; t <= 4; ++t) {
        const double x = left + plotWidth * t / 4;
        svg.line(x, plotTop, x, plotTop + plotHeight, kGrid);
        svg.text(x, plotTop + plotHeight + 16, fixed(25.0 * t, 0) + " %", "middle", 11);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StackRow& r = rows[i];
        const double y = plotTop + rowHeight * static_cast<double>(i);
        svg.text(left - 8, y + rowHeight / 2 + 4, r.label, "end", 12);
        double total = 0;
        for (double v : r.values) total += v;
        // An empty row keeps its label and its place but gets no bar, as its shares would divide
        // by zero.
        if (total <= 0) continue;
        double x = left;
        for (std::size_t p = 0; p < r.values.size() && p < parts.names.size(); ++p) {
            if (r.values[p] <= 0) continue;
            // The plot is 530 pixels wide, so values 3 and 1 get 397.5 and 132.5 and fill it
            // together.
            const double w = plotWidth * r.values[p] / total;
            svg.rect(x, y + 3, w, rowHeight - 6, parts.colours[p],
                     r.label + ", " + parts.names[p] + ": " + fixed(r.values[p], 0) + " of " + fixed(total, 0));
            x += w;
        }
    }
    return svg.str();
}

std::string drawStackedColumns(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                               const Parts& parts, const std::vector<StackRow>& columns)
{
    const double left = 64, right = 20, plotHeight = 220;
    Svg scratch(kWidth, 0, "");
    const double plotTop = legend(scratch, left, 44, parts.names, parts.colours) + 10;
    const double height = plotTop + plotHeight + 48;
    const double plotWidth = kWidth - left - right;
    double top = 0;
    // The axis must hold the tallest whole stack, so totals are compared and not single parts.
    for (const StackRow& c : columns) {
        double total = 0;
        for (double v : c.values) total += v;
        top = std::max(top, total);
    }
    const double yMax = niceCeiling(top);
    auto yAt = [&](double v) { return plotTop + plotHeight * (1 - v / yMax); };

    Svg svg(kWidth, height, title);
    svg.text(kWidth / 2, 22, title, "middle", 15, true);
    legend(svg, left, 44, parts.names, parts.colours);
    for (int t = 0; t <= 5; ++t) {
        const double v = yMax * t / 5;
        svg.line(left, yAt(v), left + plotWidth, yAt(v), t == 0 ? kAxis : kGrid);
        svg.text(left - 6, yAt(v) + 4, tickLabel(v, false), "end", 11);
    }
    const double slot = columns.empty() ? plotWidth : plotWidth / static_cast<double>(columns.size());
    // Label every column while they fit, else every second or fifth.
    const std::size_t every = slot >= 28 ? 1 : slot >= 14 ? 2 : 5;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const StackRow& c = columns[i];
        const double x = left + slot * static_cast<double>(i);
        // The plot's 636 pixels give 20 columns 31.8 each, and all are labelled; 30 columns get
        // 21.2 and every second label, 50 get 12.7 and every fifth, counted from the first.
        if (i % every == 0) svg.text(x + slot / 2, plotTop + plotHeight + 16, c.label, "middle", 11);
        double base = 0;
        for (std::size_t p = 0; p < c.values.size() && p < parts.names.size(); ++p) {
            if (c.values[p] <= 0) continue;
            // A rect starts at its top edge, which is the larger value: parts 2 and 3 give one box
            // from 0 to 2 and another on it from 2 to 5.
            svg.rect(x + slot * 0.1, yAt(base + c.values[p]), slot * 0.8, yAt(base) - yAt(base + c.values[p]),
                     parts.colours[p], c.label + ", " + parts.names[p] + ": " + fixed(c.values[p], 0));
            base += c.values[p];
        }
    }
    svg.text(left + plotWidth / 2, plotTop + plotHeight + 38, xLabel, "middle", 12);
    svg.verticalText(16, plotTop + plotHeight / 2, yLabel, 12);
    return svg.str();
}
