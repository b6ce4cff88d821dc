/*
 * Draws line, box, share and stacked column charts, each built in one Svg of fixed width and
 * returned as text. The height has to be known when the Svg is created but depends on how often
 * the legend wraps, so charts with a legend draw it first on a scratch Svg and use the y it
 * returns to place the plot. Value axes start at 0 and end at niceCeiling of the largest value, or
 * at 1 for percentages, so the scales expect values that are not negative. SVG's y grows
 * downwards, which is why the yAt functions turn values over.
 */
#include "Charts.h"

#include <algorithm>
#include <cmath>

#include "Svg.h"

namespace {

constexpr double kWidth = 720;
const char* const kAxis = "#444444";
const char* const kGrid = "#dddddd";

// The smallest round number at or above `v` whose fifths are round too.
double niceCeiling(double v)
{
    // A chart with no data or only zeros gets the scale 0 to 1; this avoids the logarithm of 0
    // here and a division by 0 in the charts' scales.
    if (v <= 0) return 1;
    // For 37 the power is 10 and the first step that reaches it is 4, so the axis ends at 40 with
    // ticks 8 apart.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= v) return step * power;
    return 10 * power;
}

std::string tickLabel(double v, bool percent)
{
    // Percentages arrive as fractions: 0.25 is labelled "25 %".
    if (percent) return fixed(v * 100, 0) + " %";
    // The tolerance catches ticks that rounding has moved slightly off a whole number, so they are
    // not given a decimal.
    return std::fabs(v - std::round(v)) < 1e-9 ? fixed(v, 0) : fixed(v, 1);
}

// Draws the legend from `top`, wrapping at the chart's width; returns the y below it.
double legend(Svg& svg, double left, double top, const std::vector<std::string>& names,
              const std::vector<std::string>& colours)
{
    double x = left, y = top;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The text width is an estimate of 7 units per byte, plus 22 for the colour box and gaps:
        // a name of 8 letters takes 78.
        const double w = 22 + 7.0 * static_cast<double>(names[i].size());
        // The second condition keeps a name that is too wide by itself on its row, where wrapping
        // would only leave an empty row above it.
        if (x + w > kWidth - 10 && x > left) {
            x = left;
            y += 18;
        }
        // `colours` must be at least as long as `names`, as both are read with the same index.
        svg.rect(x, y - 10, 12, 12, colours[i]);
        svg.text(x + 16, y, names[i], "start", 12);
        x += w + 12;
    }
    return y + 14;
}

}  // namespace

std::string drawLineChart(const LineChart& chart)
{
    std::vector<std::string> names, colours;
    double top = 0;
    for (const Series& s : chart.series) {
        names.push_back(s.name);
        colours.push_back(s.colour);
        for (double v : s.values) top = std::max(top, v);
    }
    const double yMax = chart.percent ? 1.0 : niceCeiling(top);
    const double left = 64, right = 20, plotHeight = 240;

    // Measure the legend first, on a scratch drawing.
    Svg scratch(kWidth, 0, "");
    const double legendBottom = legend(scratch, left, 44, names, colours);
    const double plotTop = legendBottom + 10;
    // With a legend of one row, legendBottom is 58, plotTop 68 and the height 356. The last 48
    // units hold the tick labels, 16 below the plot, and the axis label, 38 below it.
    const double height = plotTop + plotHeight + 48;
    Svg svg(kWidth, height, chart.title);
    svg.text(kWidth / 2, 22, chart.title, "middle", 15, true);
    legend(svg, left, 44, names, colours);

    const double plotWidth = kWidth - left - right;
    const std::size_t n = chart.xTicks.size();
    // A single tick sits at the left edge, since n - 1 would divide by 0. Five ticks on the 636
    // units of plot width stand 159 apart.
    auto xAt = [&](std::size_t i) { return left + (n > 1 ? plotWidth * static_cast<double>(i) / (n - 1) : 0); };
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
        // A series longer than the ticks is cut and a shorter one ends early, so the loop below
        // can index both xTicks and values by point.
        for (std::size_t i = 0; i < s.values.size() && i < n; ++i) points.emplace_back(xAt(i), yAt(s.values[i]));
        svg.polyline(points, s.colour, 2);
        for (std::size_t i = 0; i < points.size(); ++i)
            svg.circle(points[i].first, points[i].second, 3, s.colour,
                       s.name + ", " + chart.xTicks[i] + ": " + tickLabel(s.values[i], chart.percent));
    }
    return svg.str();
}

std::string drawBoxChart(const std::string& title, const std::string& xLabel, const std::vector<BoxRow>& rows)
{
    const double left = 170, right = 20, rowHeight = 26, plotTop = 40;
    const double plotHeight = rowHeight * static_cast<double>(rows.size());
    const double height = plotTop + plotHeight + 48;
    double top = 0;
    // Only `high` sets the scale, so it must be the largest number of its row for the box and mean
    // to stay inside the plot.
    for (const BoxRow& r : rows) top = std::max(top, r.high);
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
        // The middle of the row: 53 for the first and 79 for the second.
        const double mid = plotTop + rowHeight * (static_cast<double>(i) + 0.5);
        svg.text(left - 8, mid + 4, r.label, "end", 12);
        // Later SVG shapes cover earlier ones, so the order matters: the range line first, the box
        // over it, then the median and mean on top of the box.
        svg.line(xAt(r.low), mid, xAt(r.high), mid, r.colour, 1.5);
        svg.line(xAt(r.low), mid - 6, xAt(r.low), mid + 6, r.colour, 1.5);
        svg.line(xAt(r.high), mid - 6, xAt(r.high), mid + 6, r.colour, 1.5);
        const std::string tip = r.label + ": lowest " + fixed(r.low, 0) + ", quartiles " + fixed(r.quarter, 1) + " / " +
                                fixed(r.median, 1) + " / " + fixed(r.threeQuarters, 1) + ", highest " +
                                fixed(r.high, 0) + ", mean " + fixed(r.mean, 1);
        // A row whose quartiles are equal would have a box of no width; it gets 1 unit to stay
        // visible.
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
        // A row without any counts keeps its label but gets no bar, which also avoids dividing by
        // 0.
        if (total <= 0) continue;
        double x = left;
        for (std::size_t p = 0; p < r.values.size() && p < parts.names.size(); ++p) {
            if (r.values[p] <= 0) continue;
            // Shares are of the row's own total: values 30 and 10 take 397.5 and 132.5 of the 530
            // units, so rows of different totals have bars of equal length.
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
    for (const StackRow& c : columns) {
        double total = 0;
        for (double v : c.values) total += v;
        // The parts stand on top of each other, so the scale must fit the largest sum and not the
        // largest single value.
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
    // Over 636 units, 20 columns get 31.8 each and all labels, 40 get 15.9 and every second label,
    // 50 get 12.7 and every fifth.
    const double slot = columns.empty() ? plotWidth : plotWidth / static_cast<double>(columns.size());
    // Label every column while they fit, else every second or fifth.
    const std::size_t every = slot >= 28 ? 1 : slot >= 14 ? 2 : 5;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const StackRow& c = columns[i];
        const double x = left + slot * static_cast<double>(i);
        if (i % every == 0) svg.text(x + slot / 2, plotTop + plotHeight + 16, c.label, "middle", 11);
        // `base` is the sum of the parts drawn so far in this column, the value at which the next
        // part starts.
        double base = 0;
        for (std::size_t p = 0; p < c.values.size() && p < parts.names.size(); ++p) {
            if (c.values[p] <= 0) continue;
            // A rectangle is placed by its top edge, which is the part's upper value: a part of 20
            // on a base of 10 starts at yAt(30) and reaches down to yAt(10). The bar fills 80 % of
            // its slot, with a tenth free on either side.
            svg.rect(x + slot * 0.1, yAt(base + c.values[p]), slot * 0.8, yAt(base) - yAt(base + c.values[p]),
                     parts.colours[p], c.label + ", " + parts.names[p] + ": " + fixed(c.values[p], 0));
            base += c.values[p];
        }
    }
    svg.text(left + plotWidth / 2, plotTop + plotHeight + 38, xLabel, "middle", 12);
    svg.verticalText(16, plotTop + plotHeight / 2, yLabel, 12);
    return svg.str();
}
