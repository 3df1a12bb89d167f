// The context of one worker call: everything a worker needs between its
// preamble and its cleanup. Each exported worker makes its own on its stack,
// so calls on different threads share nothing; what one call hands to the
// next travels through the host's records and stores only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "api/host_blocks.h"
#include "base/diagnostics.h"
#include "decoding/decoder_state.h"
#include "site/list_file.h"

namespace zodadoz {

struct CallContext {
  CallContext() = default;
  ~CallContext() { Cleanup(); }
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

  // Closes the log file and frees every name copy; safe on a partly built
  // context, and more than once.
  void Cleanup();

  ListFiles lists() const { return ListFiles{antenna_list_file, receiver_list_file}; }

  // Heap copies of the caller's names (null when not given).
  char* dat_file_name = nullptr;
  char* output_directory = nullptr;
  char* log_file_name = nullptr;
  char* antenna_list_file = nullptr;
  char* receiver_list_file = nullptr;
  std::uint8_t log_enabled = 0;
  std::FILE* log_file = nullptr;
  // Standard streams until the preamble has opened the log file.
  LogSink log;

  // The worker's own copies of the five records.
  HostRecords records{};

  // The decode: synchroniser, latest messages and their counts, and the 3-D
  // sigma of the BESTPOS accepted so far.
  DecoderState decoder{};
  double best_position_sigma = 0.0;
};

}  // namespace zodadoz
