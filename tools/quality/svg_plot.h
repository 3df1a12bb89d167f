// Plots drawn as inline SVG for the quality page: a frame with linear axes,
// ticks, grid and titles; points as round dots grouped by colour (one path
// per colour keeps a day of data small); lines, bars and a legend.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zodadoz::quality {

struct Axis {
  double low = 0.0;
  double high = 1.0;
  double step = 0.2;  // between ticks; 0: no ticks
  std::string title;  // with its unit
};

class SvgPlot {
 public:
  // `id`: the figure's element id; `width` x `height` in CSS pixels.
  SvgPlot(std::string id, int width, int height, Axis x, Axis y, std::string label);

  double X(double value) const;
  double Y(double value) const;

  // Dots of one colour at (x, y) pairs in axis units.
  void Dots(const std::vector<std::pair<double, double>>& points, const std::string& colour,
            double size);
  // A polyline through the points in axis units; NaN breaks it.
  void Line(const std::vector<std::pair<double, double>>& points, const std::string& colour,
            double width);
  // A bar from x0 to x1 (axis units) centred on y, `thickness` pixels.
  void Bar(double x0, double x1, double y, double thickness, const std::string& colour);
  // Legend entries in the top right corner: a swatch and its text.
  void Legend(const std::vector<std::pair<std::string, std::string>>& entries);
  // Free SVG placed inside the plot.
  void Raw(const std::string& svg) { body_ += svg; }

  std::string Render() const;

 private:
  std::string id_;
  int width_;
  int height_;
  Axis x_;
  Axis y_;
  std::string label_;
  double left_ = 64.0;
  double right_ = 16.0;
  double top_ = 16.0;
  double bottom_ = 48.0;
  std::string body_;
};

// Text safe inside HTML and SVG.
std::string EscapeText(const std::string& text);
// A coordinate with one decimal.
std::string Coordinate(double value);

}  // namespace zodadoz::quality
