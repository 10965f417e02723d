#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "gzip/gzip_header.h"
#include "gzip/inflater.h"
#include "io/byte_source.h"
#include "text/error.h"

namespace corvane {

// The inflated bytes of a gzip stream read from `compressed`: its members
// one after another, as if concatenated. Every member's data is checked
// against its CRC-32 and length before the end of the input is reported,
// and the input must end right after a member. A fault fails the read with
// one of these texts, or with the compressed source's own failure:
inline constexpr char kGzipInvalidHeader[] = "invalid gzip header";
inline constexpr char kGzipInvalidData[] = "invalid compressed data";
inline constexpr char kGzipCheckMismatch[] = "CRC or length mismatch";
inline constexpr char kGzipEndsEarly[] = "compressed data ends early";
inline constexpr char kGzipTrailingBytes[] = "trailing bytes after the last gzip member";

class GzipSource final : public ByteSource {
 public:
  explicit GzipSource(ByteSource& compressed);

  // Fills `dst` as far as the input allows before returning.
  std::ptrdiff_t read(char* dst, std::size_t capacity) override;
  const Error& error() const override { return *error_; }

 private:
  static constexpr std::size_t kInputBlock = std::size_t{1} << 17;
  enum class Stage : std::uint8_t { header, body, ended, failed };

  // Reads the next block of compressed bytes; false at the end of the
  // compressed input, or at its failure (then error_ is set).
  bool refill();
  void fail(std::string_view text);

  ByteSource& compressed_;
  std::unique_ptr<std::uint8_t[]> input_;
  const std::uint8_t* in_;
  const std::uint8_t* inEnd_;
  Stage stage_ = Stage::header;
  bool firstMember_ = true;
  GzipHeaderReader header_;
  MemberInflater inflater_;
  std::optional<Error> error_;
};

}  // namespace corvane
