// Just enough SVG for the report's charts: shapes and text with fixed
// number formatting, so the same figures always give the same bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

std::string escapeXml(const std::string& text);
// "%.Nf" with N decimals; "-0.0" is written "0.0".
std::string fixed(double value, int decimals);

class Svg {
public:
    Svg(double width, double height, const std::string& label);

    void rect(double x, double y, double w, double h, const std::string& fill, const std::string& tip = "");
    void line(double x1, double y1, double x2, double y2, const std::string& stroke, double width = 1,
              bool dashed = false);
    // `dashes`: an SVG stroke-dasharray ("6 3"), "" for a solid line.
    void polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke, double width,
                  const std::string& dashes = "");
    // A closed shape filled with `fill`.
    void polygon(const std::vector<std::pair<double, double>>& points, const std::string& fill,
                 const std::string& tip = "");
    void circle(double x, double y, double r, const std::string& fill, const std::string& tip = "");
    // anchor: "start", "middle" or "end".
    void text(double x, double y, const std::string& text, const char* anchor = "start", int size = 12,
              bool bold = false);
    void verticalText(double x, double y, const std::string& text, int size = 12);

    // The whole <svg> element.
    std::string str() const;

private:
    double width_, height_;
    std::string label_;
    std::string body_;
};
