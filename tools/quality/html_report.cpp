#include "quality/html_report.h"

namespace zodadoz::quality {

std::string FormatQualityPage(const std::string& name, const SessionQuality&) {
  return "<!DOCTYPE html><title>" + name + "</title>";
}

}  // namespace zodadoz::quality
