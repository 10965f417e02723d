#pragma once
#include <cstddef>

#include "text/error.h"

namespace corvane {

// A stream of input bytes read in blocks. The tokenizer reads the
// bibliography through one, and the charset hook wraps one in a decoder.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `capacity` bytes of `dst` and returns how many; 0 means the
  // input has ended. -1 means the read failed; error() then says why.
  virtual std::ptrdiff_t read(char* dst, std::size_t capacity) = 0;
  virtual const Error& error() const = 0;
};

}  // namespace corvane
