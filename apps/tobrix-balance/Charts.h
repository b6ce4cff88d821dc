// The report's four kinds of chart, each drawn as one SVG element.
#pragma once

#include <string>
#include <vector>

// The shape that marks a line's points, so that lines differ by more than colour.
enum class Marker { Circle, Square, Diamond, Triangle, InvertedTriangle, Cross, Star };

struct Series {
    std::string name, colour;
    std::vector<double> values;
    std::string dashes;  // the line's SVG dash pattern, "" solid
    Marker marker = Marker::Circle;
};

// Lines over named x positions (e.g. levels); `percent` labels the axis 0-100 %
// for values 0..1. With `clipAbove` > 0 the axis ends there and a value above
// it is marked on the top edge by an arrow with its value written beside it,
// so one outlier does not flatten every other line.
struct LineChart {
    std::string title, xLabel, yLabel;
    std::vector<std::string> xTicks;
    std::vector<Series> series;
    bool percent = false;
    double clipAbove = 0;
};

// The top of an axis that leaves out outliers: values over `factor` times the
// median of `values` do not raise it; 0 when none is an outlier (no clipping).
double clipForOutliers(std::vector<double> values, double factor);
std::string drawLineChart(const LineChart& chart);

// One horizontal box per row: whiskers from low to high, box from the first to
// the third quartile, a bar at the median and a dot at the mean.
struct BoxRow {
    std::string label, colour;
    double low, quarter, median, threeQuarters, high, mean;
};
std::string drawBoxChart(const std::string& title, const std::string& xLabel, const std::vector<BoxRow>& rows);

// Stacked parts: `names` and `colours` name the parts; each row or column gives one value per part.
struct Parts {
    std::vector<std::string> names, colours;
};
struct StackRow {
    std::string label;
    std::vector<double> values;
};
// Horizontal bars, each scaled to 100 % of its own total.
std::string drawShareBars(const std::string& title, const Parts& parts, const std::vector<StackRow>& rows);
// Vertical stacked columns of counts.
std::string drawStackedColumns(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                               const Parts& parts, const std::vector<StackRow>& columns);
