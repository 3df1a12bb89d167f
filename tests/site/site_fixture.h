// Shared set-up of the site tests: a temporary directory for list files and
// capture of the diagnostics (a LogSink() without a log file writes them to
// standard error).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/allocator.h"
#include "base/diagnostics.h"
#include "support/test_files.h"

namespace zodadoz::testing {

class SiteTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetAllocationFailure(0);
    StopCapture();
  }

  // Writes `content` as a list file in the temporary directory.
  std::string WriteList(const std::string& content, const std::string& name = "test.lst") {
    const std::string path = dir_.File(name);
    WriteFile(path, content);
    return path;
  }

  void StartCapture() { capture_ = std::make_unique<CapturedStream>(CapturedStream::kStderr); }
  // The diagnostics written since StartCapture.
  std::string StopCapture() {
    if (!capture_) return {};
    std::string text = capture_->Stop();
    capture_.reset();
    return text;
  }

  TempDir dir_;
  std::unique_ptr<CapturedStream> capture_;
};

inline std::string BundledList(const char* name) {
  return std::string(ZODADOZ_DATA_DIR) + "/" + name;
}

}  // namespace zodadoz::testing
