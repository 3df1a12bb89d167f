#include "gzip_writer.h"

#include <zlib.h>

#include "compression_error.h"

namespace zodadoz::compression {
namespace {

// Input is gathered into blocks of this size before deflate sees it: a call
// per line would cost more than the compression.
constexpr std::size_t kBlockSize = 1 << 17;
// Window bits 15 plus 16: deflate with a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

}  // namespace

struct GzipWriter::Stream {
  z_stream z{};
};

GzipWriter::GzipWriter(ByteSink* out, GzipSettings settings)
    : out_(out), stream_(std::make_unique<Stream>()) {
  if (settings.level < 1 || settings.level > 9) throw CompressionError("gzip level must be 1 to 9");
  if (deflateInit2(&stream_->z, settings.level, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                   settings.runs_only ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) {
    throw CompressionError("cannot start a gzip stream: out of memory");
  }
  input_.reserve(kBlockSize);
  output_.resize(kBlockSize);
}

GzipWriter::~GzipWriter() { deflateEnd(&stream_->z); }

void GzipWriter::Write(std::string_view bytes) {
  if (finished_) throw CompressionError("gzip stream written after its end");
  if (input_.size() + bytes.size() > kBlockSize) {
    Deflate(input_, Z_NO_FLUSH);
    input_.clear();
    if (bytes.size() >= kBlockSize) {
      Deflate(bytes, Z_NO_FLUSH);
      return;
    }
  }
  input_.append(bytes);
}

void GzipWriter::Finish() {
  if (finished_) return;
  Deflate(input_, Z_FINISH);
  input_.clear();
  finished_ = true;
}

void GzipWriter::Deflate(std::string_view bytes, int flush) {
  z_stream& z = stream_->z;
  // zlib reads but never writes through next_in.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef*>(output_.data());
    z.avail_out = static_cast<uInt>(output_.size());
    result = deflate(&z, flush);
    if (result == Z_STREAM_ERROR) throw CompressionError("gzip stream failed");
    const std::size_t produced = output_.size() - z.avail_out;
    if (produced > 0) out_->Write(std::string_view(output_.data(), produced));
  } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

}  // namespace zodadoz::compression
