// The report's line chart: an outlier is marked on the top edge instead of
// setting the scale, and every line has its own dashes and markers.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Charts.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<double> pointYs(const pugi::xml_node& polyline)
{
    std::vector<double> ys;
    std::istringstream in(polyline.attribute("points").value());
    std::string pair;
    while (in >> pair) ys.push_back(std::stod(pair.substr(pair.find(',') + 1)));
    return ys;
}

TEST(ChartsTest, OnlyAnOutlierClipsTheAxis)
{
    struct Case {
        std::vector<double> values;
        double clip;
    };
    const Case cases[] = {
        {{10, 12, 14, 300}, 15},  // the 300 s mean is left off the scale
        {{10, 12, 14, 71}, 15},   // over five times the median (14)
        {{10, 12, 14, 70}, 0},    // not an outlier: the axis covers it
        {{}, 0},                  // nothing to draw
        {{0, 0, 0, 5}, 0},        // a zero median makes everything else an outlier, but nothing is left to scale by
    };
    for (const Case& c : cases) EXPECT_EQ(clipForOutliers(c.values, 5), c.clip) << c.values.size();
}

TEST(ChartsTest, AClippedValueIsAnArrowOnTheTopEdgeWithItsValue)
{
    LineChart chart;
    chart.title = "time";
    chart.xTicks = {"1", "2", "3"};
    chart.series = {{"steady", "#0072B2", {10, 12, 14}, "", Marker::Circle},
                    {"stuck", "#999999", {11, 13, 298}, "4 2", Marker::Star}};
    chart.clipAbove = clipForOutliers({10, 12, 14, 11, 13, 298}, 5);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(drawLineChart(chart).c_str()));

    // The grid's top line is the axis's end, 15: every point of both lines lies at or below it.
    double top = 1e9;
    for (const pugi::xpath_node& line : svg.select_nodes("//*[local-name()='line']"))
        top = std::min(top, line.node().attribute("y1").as_double());
    const pugi::xpath_node_set lines = svg.select_nodes("//*[local-name()='polyline' and @stroke-width='2.0']");
    int drawn = 0;
    for (const pugi::xpath_node& line : lines) {
        const std::vector<double> ys = pointYs(line.node());
        if (ys.size() < 3) continue;  // a legend's sample
        ++drawn;
        for (double y : ys) EXPECT_GE(y, top - 0.05);
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(svg.select_node("//*[local-name()='text' and text()='15']"));
    EXPECT_FALSE(svg.select_node("//*[local-name()='text' and text()='300']"));
    // The outlier: its value written at the top, its tip tells the series and level.
    EXPECT_TRUE(svg.select_node("//*[local-name()='text' and starts-with(text(), '298')]"));
    EXPECT_TRUE(svg.select_node("//*[local-name()='polygon' and *[local-name()='title']='stuck, 3: 298']"));
}

TEST(ChartsTest, LinesAndTheirLegendCarryTheirDashes)
{
    LineChart chart;
    chart.xTicks = {"1", "2"};
    chart.series = {{"a", "#0072B2", {1, 2}, "", Marker::Circle}, {"b", "#E69F00", {2, 1}, "8 4", Marker::Square}};
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(drawLineChart(chart).c_str()));
    // the line itself and its sample in the legend
    EXPECT_EQ(svg.select_nodes("//*[local-name()='polyline' and @stroke='#E69F00' and @stroke-dasharray='8 4']").size(),
              2u);
    EXPECT_EQ(svg.select_nodes("//*[local-name()='polyline' and @stroke='#0072B2' and not(@stroke-dasharray)]").size(),
              2u);
    EXPECT_GE(svg.select_nodes("//*[local-name()='rect' and @fill='#E69F00']").size(),
              3u);  // two points and the legend's marker
    EXPECT_GE(svg.select_nodes("//*[local-name()='circle' and @fill='#0072B2']").size(), 3u);
}

}  // namespace
