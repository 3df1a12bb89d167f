/*
 * Builds a standalone HTML quality page from a SessionQuality, with the style sheet embedded in
 * the head. The page holds a summary table, a sky plot, a satellite table, a gap table and four
 * SVG charts. Charts go through SvgPlot, and text through EscapeText and Fixed. Plotting thins
 * observations by one common stride but keeps every slip observation. The sky plot and charts
 * appear only when the session has a first epoch, because their time axes and Hours need it.
 */
#include "quality/html_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "quality/number_text.h"
#include "quality/svg_plot.h"

namespace zodadoz::quality {

namespace {

using Points = std::vector<std::pair<double, double>>;

// At most about this many epochs are plotted; every epoch still counts in
// the figures.
constexpr std::size_t kPlottedEpochs = 2000;

// The class names here must match those written below, such as dots, slip, found, ring and grid;
// the slip rules draw crosses and ticks in red, and found switches them to orange.
constexpr const char* kStyle = R"(
body { font: 14px/1.4 sans-serif; color: #1b1b1b; margin: 24px auto; max-width: 1040px;
       padding: 0 16px; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 17px; margin: 28px 0 8px; border-bottom: 1px solid #ccc; }
p.note { color: #555; margin: 4px 0 12px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { padding: 3px 10px; text-align: left; border-bottom: 1px solid #e2e2e2; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
table.summary th { font-weight: normal; color: #444; }
div.overview { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
div.overview > div { flex: 1 1 400px; }
div.overview > div + div { flex: 1.3 1 480px; }
div.overview figure { margin-top: 0; }
figure { margin: 16px 0 24px; break-inside: avoid; page-break-inside: avoid; }
figcaption { color: #444; margin-top: 4px; }
svg { max-width: 100%; height: auto; background: #fff; }
svg text { font: 12px sans-serif; fill: #333; }
svg .axis-title { font-size: 13px; }
svg .grid { stroke: #e4e4e4; stroke-width: 1; }
svg .frame, svg .ring { fill: none; stroke: #888; stroke-width: 1; }
svg .dots { fill: none; stroke-linecap: round; }
svg .line { fill: none; stroke-linejoin: round; }
svg .legend-box { fill: #fff; fill-opacity: 0.9; stroke: #bbb; }
svg .slip { stroke: #d62728; stroke-width: 2; fill: none; }
svg .found { stroke: #ff7f0e; }
@media print { body { margin: 0; max-width: none; } h2 { break-after: avoid; } }
)";

// C/No classes and their colours, weak to strong.
struct SignalClass {
  // Lower bound in dB-Hz; a class runs up to the next class's bound.
  double from;
  const char* colour;
  const char* label;
};
// Bounds must rise, because SignalClassOf walks upward; the first bound is low enough to take any
// finite C/No.
constexpr std::array<SignalClass, 6> kSignalClasses = {{
    {-1e9, "#440154", "below 30 dB-Hz"},
    {30, "#414487", "30 to 35 dB-Hz"},
    {35, "#2a788e", "35 to 40 dB-Hz"},
    {40, "#22a884", "40 to 45 dB-Hz"},
    {45, "#7ad151", "45 to 50 dB-Hz"},
    {50, "#fde725", "50 dB-Hz and above"},
}};

// Returns the highest class whose bound the value reaches; 42 passes 30, 35 and 40 but not 45,
// giving class 3. A NaN fails every comparison and would land in class 0, so callers skip NaN
// first.
std::size_t SignalClassOf(double cn0) {
  std::size_t c = 0;
  while (c + 1 < kSignalClasses.size() && cn0 >= kSignalClasses[c + 1].from) ++c;
  return c;
}

constexpr const char* kL1Colour = "#1f77b4";
constexpr const char* kL2Colour = "#ff7f0e";

// Number cells get the right-aligned class.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + EscapeText(text) + "</td>";
}

std::string Row(const std::string& name, const std::string& value) {
  return "<tr><th>" + EscapeText(name) + "</th>" + Cell(value) + "</tr>\n";
}

// An absent value reads n/a with no unit.
std::string Or(const std::optional<double>& v, int decimals, const std::string& unit) {
  return v ? Fixed(*v, decimals) + unit : "n/a";
}

// For example, 7 gives G07; snprintf truncates anything too long for the eight bytes.
std::string Prn(int prn) {
  char text[8];
  std::snprintf(text, sizeof text, "G%02d", prn);
  return text;
}

// Hours from the first epoch.
double Hours(const SessionQuality& q, std::uint32_t epoch) {
  // Requires epochs.first and an epoch index within epoch_points.
  return (q.epoch_points[epoch].time - *q.epochs.first) / 3600.0;
}

// Every how many epochs one is plotted.
std::uint32_t Stride(const SessionQuality& q) {
  // Rounds up: 4500 epochs give (4500 + 1999) / 2000 = 3, so every third epoch is plotted; 2000 or
  // fewer give 1.
  return static_cast<std::uint32_t>(
      std::max<std::size_t>(1, (q.epoch_points.size() + kPlottedEpochs - 1) / kPlottedEpochs));
}

bool Plotted(const ObservationPoint& p, std::uint32_t stride) {
  // Slip observations always pass, so thinning never hides the dot of a slip.
  return p.epoch % stride == 0 || p.slip_reported || p.slip_detected;
}

Axis TimeAxis(const SessionQuality& q) {
  // Without a first epoch the span defaults to one hour.
  const double span = q.epochs.first ? (*q.epochs.last - *q.epochs.first) / 3600.0 : 1.0;
  double step = 1.0;
  // Takes the first step that gives at most 12 ticks. A 5.5 h span needs 110, 55 and 22 ticks at
  // 0.05, 0.1 and 0.25, then 11 at 0.5, so 0.5 is chosen. Spans beyond 288 h keep 24 h and get
  // more ticks.
  for (double s : {0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 3.0, 6.0, 12.0, 24.0}) {
    step = s;
    if (span / s <= 12.0) break;
  }
  // The axis ends at a whole number of steps, at least one step. The 1e-9 stops an exact multiple
  // from rounding up an extra step, so 5.5 h at 0.5 ends at 5.5.
  const double high = std::max(step, std::ceil(span / step - 1e-9) * step);
  const std::string start = q.epochs.first ? GpsTimeText(*q.epochs.first) : "";
  // The label takes the first 19 characters of the start text.
  return {0.0, high, step, "hours since " + start.substr(0, 19) + " GPS time"};
}

std::string Figure(const std::string& id, const std::string& title, const std::string& svg,
                   const std::string& caption) {
  // The title is escaped but the id, svg and caption are inserted as given, so callers pass ready
  // markup there.
  return "<figure id=\"" + id + "\"><h2>" + EscapeText(title) + "</h2>\n" + svg + "<figcaption>" +
         caption + "</figcaption></figure>\n";
}

std::string SignalLegendNote() { return "Colours give the L1 C/No of each observation."; }

std::string SkyPlot(const SessionQuality& q) {
  constexpr double kSize = 560.0;
  constexpr double kCentre = kSize / 2;
  constexpr double kRadius = 230.0;
  // Polar projection with the zenith at the centre and the horizon 230 units out, radius linear in
  // zenith angle. Azimuth runs clockwise from north at the top. For example, elevation 45° and
  // azimuth 90° give r = 115 and the point (395, 280).
  const auto place = [&](double elevation, double azimuth) {
    const double r = kRadius * (90.0 - elevation) / 90.0;
    const double a = azimuth * M_PI / 180.0;
    return std::make_pair(kCentre + r * std::sin(a), kCentre - r * std::cos(a));
  };
  std::string svg =
      "<svg id=\"sky-plot\" viewBox=\"0 0 560 660\" width=\"560\" height=\"660\" "
      "role=\"img\" aria-label=\"Sky plot\">\n";
  // Rings at 0, 30 and 60 degrees of elevation, each labelled just inside its top.
  for (int e : {0, 30, 60}) {
    svg += "<circle class=\"ring\" cx=\"280\" cy=\"280\" r=\"" +
           Coordinate(kRadius * (90.0 - e) / 90.0) + "\"/><text x=\"284\" y=\"" +
           Coordinate(kCentre - kRadius * (90.0 - e) / 90.0 + 14) + "\">" + std::to_string(e) +
           "°</text>\n";
  }
  // The dashed mask ring is drawn only for a positive mask.
  if (q.mask_deg > 0.0) {
    svg += "<circle class=\"ring\" stroke-dasharray=\"4 3\" cx=\"280\" cy=\"280\" r=\"" +
           Coordinate(kRadius * (90.0 - q.mask_deg) / 90.0) + "\"/>\n";
  }
  for (int a = 0; a < 360; a += 30) {
    const auto [x, y] = place(0.0, a);
    svg += "<line class=\"grid\" x1=\"280\" y1=\"280\" x2=\"" + Coordinate(x) + "\" y2=\"" +
           Coordinate(y) + "\"/>";
    // At elevation −9° the radius is 253, placing the names 23 units outside the horizon ring.
    const auto [tx, ty] = place(-9.0, a);
    const char* names[] = {"N", "30°",  "60°",  "E", "120°", "150°",
                           "S", "210°", "240°", "W", "300°", "330°"};
    svg += "<text x=\"" + Coordinate(tx) + "\" y=\"" + Coordinate(ty + 4) +
           "\" text-anchor=\"middle\">" + names[a / 30] + "</text>\n";
  }
  const std::uint32_t stride = Stride(q);
  // One path per signal class, so each colour becomes a single path element.
  std::array<std::string, kSignalClasses.size()> paths;
  std::string slips;
  // Each satellite is named where it first appears above the horizon.
  std::map<int, std::pair<double, double>> label_at;
  for (const ObservationPoint& p : q.points) {
    // Points without an elevation or below the horizon are dropped entirely: no dot, cross or
    // label.
    if (std::isnan(p.elevation) || p.elevation < 0.0) continue;
    const auto [x, y] = place(p.elevation, p.azimuth);
    if (!label_at.count(p.prn)) label_at[p.prn] = {x, y};
    // A cross is drawn for every slip, whether or not its epoch is plotted; a slip that was only
    // detected adds the found class.
    if (p.slip_reported || p.slip_detected) {
      slips += "<path class=\"slip" + std::string(p.slip_reported ? "" : " found") + "\" d=\"M" +
               Coordinate(x - 5) + " " + Coordinate(y - 5) + "l10 10m0 -10l-10 10\"/>\n";
    }
    // A thinned observation, or one without L1 C/No, gets no dot, though it may already have set a
    // label or a cross.
    if (!Plotted(p, stride) || std::isnan(p.cn0_l1)) continue;
    // A zero-length h0 segment, drawn with round caps by the dots class, shows as one dot.
    paths[SignalClassOf(p.cn0_l1)] += "M" + Coordinate(x) + " " + Coordinate(y) + "h0";
  }
  for (std::size_t c = 0; c < paths.size(); ++c) {
    if (!paths[c].empty()) {
      svg += "<path class=\"dots\" stroke-width=\"3\" stroke=\"" +
             std::string(kSignalClasses[c].colour) + "\" d=\"" + paths[c] + "\"/>\n";
    }
  }
  // Crosses follow the dots and labels come last, so later elements are drawn on top.
  svg += slips;
  // The map's order writes labels by ascending PRN.
  for (const auto& [prn, at] : label_at) {
    svg += "<text x=\"" + Coordinate(at.first + 6) + "\" y=\"" + Coordinate(at.second - 6) + "\">" +
           Prn(prn) + "</text>\n";
  }
  // The legend below the plot, in two columns.
  std::vector<std::pair<std::string, std::string>> legend;  // swatch, text
  // Six class entries plus three marker entries.
  legend.reserve(kSignalClasses.size() + 3);
  for (const SignalClass& c : kSignalClasses) {
    legend.push_back({"<rect width=\"12\" height=\"12\" fill=\"" + std::string(c.colour) + "\"/>",
                      std::string("L1 C/No ") + c.label});
  }
  legend.push_back({"<path class=\"slip\" d=\"M1 1l10 10m0 -10l-10 10\"/>", "slip reported"});
  legend.push_back(
      {"<path class=\"slip found\" d=\"M1 1l10 10m0 -10l-10 10\"/>", "slip detected in the data"});
  // This entry is added for any mask, including 0, although the ring itself is then not drawn.
  legend.push_back({"<path class=\"ring\" stroke-dasharray=\"4 3\" d=\"M0 6h12\"/>",
                    "the " + Fixed(q.mask_deg, 1) + "° elevation mask"});
  // Entries alternate between two columns 260 units apart, in rows 20 units down from 570, below
  // the 560-unit plot. Nine entries take five rows, the last starting at 650 within the 660-unit
  // height.
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const double x = 40.0 + (i % 2) * 260.0;
    const std::size_t row = i / 2;  // two entries a row
    const double y = 570.0 + static_cast<double>(row) * 20.0;
    svg += "<g transform=\"translate(" + Coordinate(x) + " " + Coordinate(y) + ")\">" +
           legend[i].first + "<text x=\"18\" y=\"10\">" + EscapeText(legend[i].second) +
           "</text></g>\n";
  }
  svg += "</svg>\n";
  return Figure("figure-sky", "Sky plot", svg,
                "Satellite tracks by azimuth and elevation (degrees, zenith in the centre). " +
                    SignalLegendNote());
}

std::string Timeline(const SessionQuality& q) {
  std::vector<int> prns;
  for (const SatelliteQuality& s : q.satellites) prns.push_back(s.prn);
  // At least one row, so an empty satellite list still gives a plot; the height adds 18 units per
  // row to an 80-unit base.
  const double rows = std::max<double>(1.0, static_cast<double>(prns.size()));
  const int height = static_cast<int>(80 + 18 * rows);
  // The y axis runs from 0 to rows + 1. The first satellite sits at the top row, rows, and the
  // last at 1, with a free half-row margin at each end.
  Axis y{0.0, rows + 1.0, 0.0, "satellite"};
  SvgPlot plot("tracking-timeline", 980, height, TimeAxis(q), y, "Tracking timeline");
  // Without an interval, a bar ends at its last epoch and gets no extra width.
  const double interval_h = q.epochs.interval ? *q.epochs.interval / 3600.0 : 0.0;
  std::map<int, double> row_of;
  for (std::size_t i = 0; i < prns.size(); ++i) row_of[prns[i]] = rows - static_cast<double>(i);
  // Runs of consecutive epochs per satellite.
  std::map<int, std::pair<std::uint32_t, std::uint32_t>> open;  // first and last epoch
  // A bar runs from the run's first epoch to one interval past its last, so a single-epoch run
  // still has width.
  const auto close = [&](int prn) {
    const auto [first, last] = open[prn];
    plot.Bar(Hours(q, first), Hours(q, last) + interval_h, row_of[prn], 10.0, "#4c78a8");
  };
  std::string marks;
  for (const ObservationPoint& p : q.points) {
    const auto it = open.find(p.prn);
    // A run continues only when the satellite's last epoch is the one just before and the current
    // epoch does not follow a gap. This relies on each satellite's points arriving in epoch order.
    // For example, epochs 4, 5 and 7 give bars for 4–5 and for 7.
    const bool continues =
        it != open.end() && it->second.second + 1 == p.epoch && !q.epochs.after_gap[p.epoch];
    // The open run is drawn before it is replaced below.
    if (it != open.end() && !continues) close(p.prn);
    if (continues) {
      it->second.second = p.epoch;
    } else {
      open[p.prn] = {p.epoch, p.epoch};
    }
    // Slip ticks are 16 units tall and centred on the satellite's row.
    if (p.slip_reported || p.slip_detected) {
      const double x = plot.X(Hours(q, p.epoch));
      const double y0 = plot.Y(row_of[p.prn]);
      marks += "<path class=\"slip" + std::string(p.slip_reported ? "" : " found") + "\" d=\"M" +
               Coordinate(x) + " " + Coordinate(y0 - 8) + "v16\"/>\n";
    }
  }
  // Draws the runs still open at the end.
  for (const auto& [prn, run] : open) close(prn);
  // Ticks are added after the bars, so they lie over them.
  plot.Raw(marks);
  std::string labels;
  for (const auto& [prn, row] : row_of) {
    labels += "<text x=\"58\" y=\"" + Coordinate(plot.Y(row) + 4) + "\" text-anchor=\"end\">" +
              Prn(prn) + "</text>\n";
  }
  std::string svg = plot.Render();
  // Satellite names beside the rows, outside the clipped data.
  svg.insert(svg.rfind("</svg>"), labels);
  // Gap shading is inserted the same way. It runs from the first missing epoch to the end of the
  // gap, is at least 1 unit wide, and spans from y 16 over the height less 64.
  for (const Gap& gap : q.epochs.gaps) {
    const double a = plot.X((gap.start - *q.epochs.first) / 3600.0);
    const double b = plot.X((gap.start + gap.seconds - *q.epochs.first) / 3600.0);
    svg.insert(svg.rfind("</svg>"), "<rect x=\"" + Coordinate(a) + "\" y=\"16\" width=\"" +
                                        Coordinate(std::max(b - a, 1.0)) + "\" height=\"" +
                                        Coordinate(height - 64.0) +
                                        "\" fill=\"#d62728\" fill-opacity=\"0.12\"/>\n");
  }
  return Figure("figure-timeline", "Tracking timeline", svg,
                "Bars: epochs with observations of each satellite. Red ticks: slips the receiver "
                "reported; orange ticks: slips detected in the data; shaded: gaps in the session.");
}

std::string SignalVersusElevation(const SessionQuality& q) {
  const std::uint32_t stride = Stride(q);
  Points l1;
  Points l2;
  for (const ObservationPoint& p : q.points) {
    // Dots come only from plotted observations with an elevation, while the band means come from
    // q.snr, which covers every observation.
    if (!Plotted(p, stride) || std::isnan(p.elevation)) continue;
    if (!std::isnan(p.cn0_l1)) l1.push_back({p.elevation, p.cn0_l1});
    if (!std::isnan(p.cn0_l2)) l2.push_back({p.elevation, p.cn0_l2});
  }
  SvgPlot plot("cn0-elevation", 980, 420, {0, 90, 10, "elevation (degrees)"},
               {15, 60, 5, "C/No (dB-Hz)"}, "C/No against elevation");
  // L2 is drawn first, so the L1 dots lie on top.
  plot.Dots(l2, kL2Colour, 2.5);
  plot.Dots(l1, kL1Colour, 2.5);
  Points l1_bins;
  Points l2_bins;
  // Band b covers 10b to 10b + 10 degrees and is placed at its middle (band 0 at 5°); a band
  // without a mean gives NaN.
  for (int b = 0; b < kElevationBins; ++b) {
    const double middle = b * 10.0 + 5.0;
    const std::optional<double> m1 = q.snr.l1_by_elevation[b].Value();
    const std::optional<double> m2 = q.snr.l2_by_elevation[b].Value();
    l1_bins.push_back({middle, m1 ? *m1 : std::nan("")});
    l2_bins.push_back({middle, m2 ? *m2 : std::nan("")});
  }
  plot.Line(l1_bins, "#0b3d66", 2.5);
  plot.Line(l2_bins, "#8a4200", 2.5);
  plot.Legend({{kL1Colour, "L1"},
               {kL2Colour, "L2"},
               {"#0b3d66", "L1 mean per 10°"},
               {"#8a4200", "L2 mean per 10°"}});
  std::string table = "<table><tr><th>elevation</th>";
  for (int b = 0; b < kElevationBins; ++b) {
    table +=
        "<th class=\"n\">" + std::to_string(b * 10) + "–" + std::to_string(b * 10 + 10) + "°</th>";
  }
  table += "</tr>\n<tr><th>L1 mean (dB-Hz)</th>";
  for (int b = 0; b < kElevationBins; ++b) {
    table += Cell(Or(q.snr.l1_by_elevation[b].Value(), 1, ""), true);
  }
  table += "</tr>\n<tr><th>L2 mean (dB-Hz)</th>";
  for (int b = 0; b < kElevationBins; ++b) {
    table += Cell(Or(q.snr.l2_by_elevation[b].Value(), 1, ""), true);
  }
  table += "</tr></table>\n";
  return Figure("figure-cn0", "C/No against elevation", plot.Render() + table,
                "Signal strength of every plotted observation and the mean of all observations in "
                "each 10° band of elevation.");
}

std::string MultipathVersusElevation(const SessionQuality& q) {
  const std::uint32_t stride = Stride(q);
  Points mp1;
  Points mp2;
  // The 0.5 m floor makes the limit computed below at least 1 m.
  double largest = 0.5;
  for (const ObservationPoint& p : q.points) {
    if (!Plotted(p, stride) || std::isnan(p.elevation)) continue;
    if (!std::isnan(p.mp1)) mp1.push_back({p.elevation, p.mp1});
    if (!std::isnan(p.mp2)) mp2.push_back({p.elevation, p.mp2});
  }
  for (const auto* series : {&mp1, &mp2}) {
    for (const auto& [e, v] : *series) largest = std::max(largest, std::fabs(v));
  }
  // The largest absolute value is rounded up to whole metres and capped at 10. For example, 2.3 m
  // gives ±3 m with 1 m ticks, and anything above 10 m gives ±10 m with 2 m ticks.
  const double limit = std::min(10.0, std::ceil(largest));
  const double step = limit <= 2.0 ? 0.5 : limit <= 5.0 ? 1.0 : 2.0;
  SvgPlot plot("multipath-elevation", 980, 420, {0, 90, 10, "elevation (degrees)"},
               {-limit, limit, step, "multipath (m)"}, "MP1 and MP2 against elevation");
  plot.Dots(mp2, kL2Colour, 2.5);
  plot.Dots(mp1, kL1Colour, 2.5);
  plot.Legend({{kL1Colour, "MP1 (L1 code)"}, {kL2Colour, "MP2 (L2 code)"}});
  return Figure("figure-multipath", "Multipath against elevation", plot.Render(),
                "Code multipath and noise with each arc's mean removed (arcs of at least 10 "
                "epochs). RMS: MP1 " +
                    Or(q.mp1_rms, 3, " m") + ", MP2 " + Or(q.mp2_rms, 3, " m") + ".");
}

std::string SatellitesAndPdop(const SessionQuality& q) {
  const std::uint32_t stride = Stride(q);
  Points sats;
  Points pdop;
  int most = 4;
  double worst = 4.0;
  // Every PDOP value is plotted. Satellite counts are thinned by the stride, but the last epoch is
  // always kept so the line reaches the end.
  for (std::uint32_t i = 0; i < q.epoch_points.size(); ++i) {
    const EpochPoint& e = q.epoch_points[i];
    most = std::max(most, e.satellites);
    if (!std::isnan(e.pdop)) {
      pdop.push_back({Hours(q, i), e.pdop});
      worst = std::max(worst, static_cast<double>(e.pdop));
    }
    if (i % stride == 0 || i + 1 == q.epoch_points.size()) {
      sats.push_back({Hours(q, i), static_cast<double>(e.satellites)});
    }
  }
  // The axis top is the larger of most satellites + 1 and worst PDOP (capped at 20) + 1, rounded
  // up to an even number for the 2-unit ticks. For example, 11 satellites and PDOP 3.2 give 12,
  // and PDOP 25 gives 21, so 22. The floors of 4 give at least 6.
  const double top = std::ceil(std::max<double>(most + 1, std::min(worst, 20.0) + 1) / 2) * 2;
  SvgPlot plot("satellites-pdop", 980, 380, TimeAxis(q), {0, top, 2, "satellites, PDOP"},
               "Satellites and PDOP over time");
  plot.Line(sats, "#4c78a8", 2.0);
  plot.Dots(pdop, "#e45756", 3.0);
  plot.Legend({{"#4c78a8", "satellites observed"}, {"#e45756", "PDOP (fixes every 30 s)"}});
  return Figure("figure-satellites-pdop", "Satellites and PDOP over time", plot.Render(),
                "Satellites observed in each epoch and the PDOP of the single-point fixes.");
}

std::string SummaryTable(const std::string& name, const SessionQuality& q) {
  const EpochStatistics& e = q.epochs;
  std::string t = "<table class=\"summary\" id=\"summary\">\n";
  t += Row("raw data file", name);
  t += Row("first epoch", e.first ? GpsTimeText(*e.first) + " GPS time" : "none");
  t += Row("last epoch", e.last ? GpsTimeText(*e.last) + " GPS time" : "none");
  t += Row("interval", Or(e.interval, 2, " s"));
  t += Row("epochs", std::to_string(e.count) +
                         (e.expected ? " of " + std::to_string(*e.expected) + " expected" : ""));
  t += Row("gaps", e.gaps.empty() ? "none" : std::to_string(e.gaps.size()));
  t += Row("elevation mask", Fixed(q.mask_deg, 1) + "°");
  // Whenever satellites_min is set, this row also reads satellites_max.
  t += Row("satellites per epoch", q.satellites_min
                                       ? "min " + std::to_string(*q.satellites_min) + ", mean " +
                                             Or(q.satellites_mean, 1, "") + ", max " +
                                             std::to_string(*q.satellites_max)
                                       : "n/a");
  // Completeness appears only when q.reference is set.
  t += Row("observations above the mask",
           q.reference ? std::to_string(q.observations.have) + " of " +
                             std::to_string(q.observations.expected) + " expected (" +
                             Or(q.observations.CompletenessPercent(), 2, " %") + ")"
                       : "n/a");
  t += Row("MP1 RMS", Or(q.mp1_rms, 3, " m"));
  t += Row("MP2 RMS", Or(q.mp2_rms, 3, " m"));
  t += Row("slips", std::to_string(q.slips_reported) + " reported, " +
                        std::to_string(q.slips_detected) + " detected in the data");
  t += Row("observations per slip", Or(q.observations_per_slip, 1, ""));
  t += Row("mean C/No",
           "L1 " + Or(q.snr.l1.Value(), 1, " dB-Hz") + ", L2 " + Or(q.snr.l2.Value(), 1, " dB-Hz"));
  if (q.position_mean) {
    t += Row("mean position (X, Y, Z)", Fixed(q.position_mean->x, 3) + ", " +
                                            Fixed(q.position_mean->y, 3) + ", " +
                                            Fixed(q.position_mean->z, 3) + " m");
  } else {
    t += Row("mean position (X, Y, Z)", "n/a");
  }
  t += Row("3D RMS scatter", Or(q.position_rms_3d, 3, " m"));
  t += Row("offset from the approximate position", Or(q.position_offset, 3, " m"));
  t += Row("PDOP", "mean " + Or(q.pdop_mean, 2, "") + ", max " + Or(q.pdop_max, 2, ""));
  return t + "</table>\n";
}

std::string SatelliteTable(const SessionQuality& q) {
  std::string t =
      "<table id=\"satellites\"><tr><th>PRN</th><th class=\"n\">epochs</th>"
      "<th class=\"n\">expected</th><th class=\"n\">complete</th><th class=\"n\">MP1 (m)</th>"
      "<th class=\"n\">MP2 (m)</th><th class=\"n\">slips reported</th>"
      "<th class=\"n\">slips detected</th><th class=\"n\">L1 C/No (dB-Hz)</th>"
      "<th class=\"n\">L2 C/No (dB-Hz)</th><th class=\"n\">max elevation</th></tr>\n";
  for (const SatelliteQuality& s : q.satellites) {
    // Expected epochs read n/a when the satellite's visibility is not known.
    t += "<tr>" + Cell(Prn(s.prn)) + Cell(std::to_string(s.epochs), true) +
         Cell(s.visibility.known ? std::to_string(s.visibility.expected) : "n/a", true) +
         Cell(Or(s.visibility.CompletenessPercent(), 1, " %"), true) +
         Cell(Or(s.mp1_rms, 3, ""), true) + Cell(Or(s.mp2_rms, 3, ""), true) +
         Cell(std::to_string(s.slips_reported), true) +
         Cell(std::to_string(s.slips_detected), true) + Cell(Or(s.l1_snr_mean, 1, ""), true) +
         Cell(Or(s.l2_snr_mean, 1, ""), true) + Cell(Or(s.max_elevation, 1, "°"), true) + "</tr>\n";
  }
  return t + "</table>\n";
}

std::string GapTable(const SessionQuality& q) {
  // No heading and no table when there are no gaps.
  if (q.epochs.gaps.empty()) return "";
  std::string t =
      "<h2>Gaps</h2><table id=\"gaps\"><tr><th>from (GPS time)</th>"
      "<th class=\"n\">length (s)</th></tr>\n";
  for (const Gap& g : q.epochs.gaps) {
    t += "<tr>" + Cell(GpsTimeText(g.start)) + Cell(Fixed(g.seconds, 2), true) + "</tr>\n";
  }
  return t + "</table>\n";
}

}  // namespace

// The name is escaped in both the title and the heading.
std::string FormatQualityPage(const std::string& name, const SessionQuality& q) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Session quality: " +
      EscapeText(name) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>Session quality: " + EscapeText(name) + "</h1>\n";
  page +=
      "<p class=\"note\">Figures from the decoded observations and broadcast ephemerides; "
      "n/a where a figure cannot be computed.</p>\n";
  // The overview division puts the summary and the sky plot side by side, as the style's flex
  // rules lay out.
  page += "<div class=\"overview\"><div><h2>Summary</h2>\n" + SummaryTable(name, q) + "</div>\n";
  if (q.epochs.first) page += "<div>" + SkyPlot(q) + "</div>";
  page += "</div>\n";
  page += "<h2>Satellites</h2>\n" + SatelliteTable(q);
  page += GapTable(q);
  // Without a first epoch only the tables appear, their figures reading n/a or none.
  if (q.epochs.first) {
    page += Timeline(q);
    page += SignalVersusElevation(q);
    page += MultipathVersusElevation(q);
    page += SatellitesAndPdop(q);
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace zodadoz::quality
