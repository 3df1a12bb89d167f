/*
 * Builds SVG markup for one plot as strings. Drawing calls convert axis units to pixels through X
 * and Y and append to body_. Render writes the grid, frame and titles, then wraps the body in a
 * group clipped to the frame. Drawing calls may come in any order before Render, and later calls
 * draw on top of earlier ones.
 */
#include "quality/svg_plot.h"

#include <cmath>
#include <cstdio>

namespace zodadoz::quality {

std::string EscapeText(const std::string& text) {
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

std::string Coordinate(double value) {
  char text[32];
  // For example, 12.345 becomes "12.3".
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

namespace {

std::string TickText(double value, double step) {
  char text[32];
  // Decimals follow the tick step: a step of 5 gives 0, 0.5 gives 1, and 0.05 gives 2.
  const int decimals = step >= 1.0 ? 0 : step >= 0.1 ? 1 : 2;
  // Values within 1e-12 of zero, left over from repeatedly adding the step, print as 0 instead of
  // a tiny or negative number.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < 1e-12 ? 0.0 : value);
  return text;
}

}  // namespace

SvgPlot::SvgPlot(std::string id, int width, int height, Axis x, Axis y, std::string label)
    : id_(std::move(id)),
      width_(width),
      height_(height),
      x_(std::move(x)),
      y_(std::move(y)),
      label_(std::move(label)) {}

double SvgPlot::X(double value) const {
  // Maps x_.low to left_ and x_.high to width_ - right_; for example, width 800, axis 0 to 24 and
  // value 12 give 64 + 0.5 × 720 = 424. The axis needs high different from low.
  return left_ + (value - x_.low) / (x_.high - x_.low) * (width_ - left_ - right_);
}

double SvgPlot::Y(double value) const {
  // Inverted because SVG y grows downward: y_.low lands on the bottom edge of the frame, height_ -
  // bottom_.
  return height_ - bottom_ - (value - y_.low) / (y_.high - y_.low) * (height_ - top_ - bottom_);
}

void SvgPlot::Dots(const std::vector<std::pair<double, double>>& points, const std::string& colour,
                   double size) {
  if (points.empty()) return;
  std::string d;
  for (const auto& [x, y] : points) {
    if (std::isnan(x) || std::isnan(y)) continue;
    // Each dot is a zero-length subpath; the stroke width sets its size, and one path holds every
    // dot of the call.
    d += "M" + Coordinate(X(x)) + " " + Coordinate(Y(y)) + "h0";
  }
  body_ += "<path class=\"dots\" d=\"" + d + "\" stroke=\"" + colour + "\" stroke-width=\"" +
           Coordinate(size) + "\"/>\n";
}

void SvgPlot::Line(const std::vector<std::pair<double, double>>& points, const std::string& colour,
                   double width) {
  std::string d;
  // A NaN point lifts the pen, so the next valid point starts a new subpath with M instead of
  // joining with L.
  bool pen_down = false;
  for (const auto& [x, y] : points) {
    if (std::isnan(x) || std::isnan(y)) {
      pen_down = false;
      continue;
    }
    d += (pen_down ? "L" : "M") + Coordinate(X(x)) + " " + Coordinate(Y(y));
    pen_down = true;
  }
  if (d.empty()) return;
  body_ += "<path class=\"line\" d=\"" + d + "\" stroke=\"" + colour + "\" stroke-width=\"" +
           Coordinate(width) + "\"/>\n";
}

void SvgPlot::Bar(double x0, double x1, double y, double thickness, const std::string& colour) {
  const double a = X(x0);
  // At least half a pixel wide, so a very short bar, or one with x1 left of x0, stays visible.
  const double b = std::max(X(x1), a + 0.5);
  body_ += "<rect x=\"" + Coordinate(a) + "\" y=\"" + Coordinate(Y(y) - thickness / 2) +
           "\" width=\"" + Coordinate(b - a) + "\" height=\"" + Coordinate(thickness) +
           "\" fill=\"" + colour + "\"/>\n";
}

void SvgPlot::Legend(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The legend sits 150 px left of the right margin; entries are 16 px apart, and the box is
  // entries × 16 + 6 px tall.
  const double x = width_ - right_ - 150.0;
  double y = top_ + 8.0;
  std::string svg = "<g class=\"legend\"><rect x=\"" + Coordinate(x - 6) + "\" y=\"" +
                    Coordinate(top_ + 2) + "\" width=\"152\" height=\"" +
                    Coordinate(entries.size() * 16.0 + 6) + "\" class=\"legend-box\"/>\n";
  for (const auto& [colour, text] : entries) {
    svg += "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y - 5) +
           "\" width=\"10\" height=\"10\" fill=\"" + colour + "\"/><text x=\"" +
           Coordinate(x + 16) + "\" y=\"" + Coordinate(y + 4) + "\">" + EscapeText(text) +
           "</text>\n";
    y += 16.0;
  }
  body_ += svg + "</g>\n";
}

std::string SvgPlot::Render() const {
  std::string svg = "<svg id=\"" + id_ + "\" viewBox=\"0 0 " + std::to_string(width_) + " " +
                    std::to_string(height_) + "\" width=\"" + std::to_string(width_) +
                    "\" height=\"" + std::to_string(height_) + "\" role=\"img\" aria-label=\"" +
                    EscapeText(label_) + "\">\n";
  // Grid, ticks and tick labels.
  std::string grid;
  // The tolerance of 1e-9 of the range keeps the tick at high despite rounding in the repeated
  // addition; a step of 0 skips all ticks.
  for (double v = x_.low; x_.step > 0.0 && v <= x_.high + 1e-9 * (x_.high - x_.low); v += x_.step) {
    grid += "<line class=\"grid\" x1=\"" + Coordinate(X(v)) + "\" x2=\"" + Coordinate(X(v)) +
            "\" y1=\"" + Coordinate(top_) + "\" y2=\"" + Coordinate(height_ - bottom_) +
            "\"/><text class=\"tick\" x=\"" + Coordinate(X(v)) + "\" y=\"" +
            Coordinate(height_ - bottom_ + 16) + "\" text-anchor=\"middle\">" +
            TickText(v, x_.step) + "</text>\n";
  }
  for (double v = y_.low; y_.step > 0.0 && v <= y_.high + 1e-9 * (y_.high - y_.low); v += y_.step) {
    grid += "<line class=\"grid\" x1=\"" + Coordinate(left_) + "\" x2=\"" +
            Coordinate(width_ - right_) + "\" y1=\"" + Coordinate(Y(v)) + "\" y2=\"" +
            Coordinate(Y(v)) + "\"/><text class=\"tick\" x=\"" + Coordinate(left_ - 6) + "\" y=\"" +
            Coordinate(Y(v) + 4) + "\" text-anchor=\"end\">" + TickText(v, y_.step) + "</text>\n";
  }
  svg += grid;
  svg += "<rect class=\"frame\" x=\"" + Coordinate(left_) + "\" y=\"" + Coordinate(top_) +
         "\" width=\"" + Coordinate(width_ - left_ - right_) + "\" height=\"" +
         Coordinate(height_ - top_ - bottom_) + "\"/>\n";
  svg += "<text class=\"axis-title\" x=\"" + Coordinate((left_ + width_ - right_) / 2) + "\" y=\"" +
         Coordinate(height_ - 10.0) + "\" text-anchor=\"middle\">" + EscapeText(x_.title) +
         "</text>\n";
  svg += "<text class=\"axis-title\" transform=\"translate(16 " +
         Coordinate((top_ + height_ - bottom_) / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
         EscapeText(y_.title) + "</text>\n";
  // The data, clipped to the frame.
  svg += "<clipPath id=\"" + id_ + "-clip\"><rect x=\"" + Coordinate(left_) + "\" y=\"" +
         Coordinate(top_) + "\" width=\"" + Coordinate(width_ - left_ - right_) + "\" height=\"" +
         Coordinate(height_ - top_ - bottom_) + "\"/></clipPath>\n";
  // The clip path id is derived from the plot id, so plots on one page need distinct ids.
  svg += "<g clip-path=\"url(#" + id_ + "-clip)\">\n" + body_ + "</g>\n</svg>\n";
  return svg;
}

}  // namespace zodadoz::quality
