/*
 * Runs the library's three workers with one shared argument list, so what Decode fills in the
 * records and stores is what WriteRinex and WriteReport then use.
 */
#include "decode_session.h"

#include <utility>

namespace zodadoz::cli {

DecodeSession::DecodeSession(std::string raw_file, std::string output_prefix, LibraryFiles files)
    : raw_file_(std::move(raw_file)),
      output_prefix_(std::move(output_prefix)),
      files_(std::move(files)) {
  // Paired with DestroySVDataKTR in the destructor, so the stores live exactly as long as the
  // session.
  InitSVDataKTR(&obs_store_, &eph_store_);
}

DecodeSession::~DecodeSession() { DestroySVDataKTR(&obs_store_, &eph_store_); }

bool DecodeSession::Call(Worker worker) {
  // Without a log file the library gets a null path and a flag of 0.
  const char* log = files_.log_file ? files_.log_file->c_str() : nullptr;
  return worker(raw_file_.c_str(), output_prefix_.c_str(), files_.antenna_list.c_str(),
                files_.receiver_list.c_str(), files_.log_file ? 1 : 0, log, &site_info_, &bestpos_,
                &ionutc_, &obs_info_, &eph_info_, &obs_store_, &eph_store_) == 0;
}

bool DecodeSession::Decode() { return Call(GetSVInfoKTR); }
bool DecodeSession::WriteRinex() { return Call(ConvertRinexKTR); }
bool DecodeSession::WriteReport() { return Call(MakeSVInfoKTR); }

}  // namespace zodadoz::cli
