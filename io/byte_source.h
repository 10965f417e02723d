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
  // input has ended, or stands at a limit (atLimit() tells). -1 means the
  // read failed; error() then says why.
  virtual std::ptrdiff_t read(char* dst, std::size_t capacity) = 0;
  virtual const Error& error() const = 0;

  // A source may stop at limits on the way, for a reader of one part of a
  // file: a read that reaches one gives 0 until passLimit() lets reading
  // pass it. Most sources have none.
  virtual bool atLimit() const { return false; }
  virtual void passLimit() {}
  // Lifts every limit for good: for a reader that must see the rest whole,
  // such as a decoder that reads ahead.
  virtual void dropLimits() {}
};

}  // namespace corvane
