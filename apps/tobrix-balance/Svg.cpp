/*
 * Builds an SVG drawing as text. Each shape call appends a finished element to body_, so later
 * shapes are painted over earlier ones, and str() wraps what has gathered in the outer element.
 * Coordinates are written through n() and so fixed(); labels, tips and text content go through
 * escapeXml().
 */
#include "Svg.h"

#include <cstdio>

// One pass over the input, so the ampersand of a replacement is not escaped again. Apostrophes
// stay as they are, so an attribute holding escaped text needs double quotes.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // -0.04 with one decimal prints as "-0.0", nothing but minus, zeros and point, so the sign
    // goes. -0.06 prints as "-0.1", where the 1 is found and the sign stays.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

namespace {

std::string n(double v) { return fixed(v, 1); }

// Browsers show a shape's title child as its tooltip.
std::string tipElement(const std::string& tip) { return tip.empty() ? "" : "<title>" + escapeXml(tip) + "</title>"; }

}  // namespace

Svg::Svg(double width, double height, const std::string& label) : width_(width), height_(height), label_(label) {}

void Svg::rect(double x, double y, double w, double h, const std::string& fill, const std::string& tip)
{
    body_ += "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(w) + "\" height=\"" + n(h) + "\" fill=\"" +
             fill + "\"";
    body_ += tip.empty() ? "/>" : ">" + tipElement(tip) + "</rect>";
    body_ += "\n";
}

void Svg::line(double x1, double y1, double x2, double y2, const std::string& stroke, double width, bool dashed)
{
    body_ += "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" stroke=\"" +
             stroke + "\" stroke-width=\"" + n(width) + "\"" + (dashed ? " stroke-dasharray=\"3 3\"" : "") + "/>\n";
}

namespace {

std::string pointList(const std::vector<std::pair<double, double>>& points)
{
    std::string list;
    // (0, 0) and (10, 5.5) give "0.0,0.0 10.0,5.5"; no points give an empty list.
    for (const auto& [x, y] : points) list += (list.empty() ? "" : " ") + n(x) + "," + n(y);
    return list;
}

}  // namespace

void Svg::polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke, double width,
                   const std::string& dashes)
{
    // SVG fills a polyline black by default, hence the explicit none.
    body_ += "<polyline points=\"" + pointList(points) + "\" fill=\"none\" stroke=\"" + stroke + "\" stroke-width=\"" +
             n(width) + "\"" + (dashes.empty() ? "" : " stroke-dasharray=\"" + dashes + "\"") + "/>\n";
}

void Svg::polygon(const std::vector<std::pair<double, double>>& points, const std::string& fill, const std::string& tip)
{
    body_ += "<polygon points=\"" + pointList(points) + "\" fill=\"" + fill + "\"";
    body_ += tip.empty() ? "/>" : ">" + tipElement(tip) + "</polygon>";
    body_ += "\n";
}

void Svg::circle(double x, double y, double r, const std::string& fill, const std::string& tip)
{
    body_ += "<circle cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"" + n(r) + "\" fill=\"" + fill + "\"";
    body_ += tip.empty() ? "/>" : ">" + tipElement(tip) + "</circle>";
    body_ += "\n";
}

void Svg::text(double x, double y, const std::string& content, const char* anchor, int size, bool bold)
{
    body_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
             std::to_string(size) + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" + escapeXml(content) +
             "</text>\n";
}

void Svg::verticalText(double x, double y, const std::string& content, int size)
{
    // Turned about its own anchor point, so the text stays centred on (x, y) and reads upwards;
    // without the centre it would swing about the drawing's origin.
    body_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" text-anchor=\"middle\" font-size=\"" + std::to_string(size) +
             "\" transform=\"rotate(-90 " + n(x) + " " + n(y) + ")\">" + escapeXml(content) + "</text>\n";
}

std::string Svg::str() const
{
    // The white background comes before body_ so that it lies beneath the shapes. Nothing is
    // changed here, so drawing can go on and str() be called again.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(width_) + "\" height=\"" + n(height_) +
           "\" viewBox=\"0 0 " + n(width_) + " " + n(height_) + "\" role=\"img\" aria-label=\"" + escapeXml(label_) +
           "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" + body_ +
           "</svg>\n";
}
