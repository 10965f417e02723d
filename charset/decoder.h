#pragma once
#include <string>
#include <string_view>

namespace corvane {

// Turns the bytes of one encoding into UTF-8, a block at a time, keeping
// its state (a shift state, a sequence cut by the end of a block) from one
// call to the next for the whole rest of the input.
class Decoder {
 public:
  virtual ~Decoder() = default;
  // Appends the UTF-8 text of `bytes` to `out`. A sequence cut off by the
  // end of `bytes` is kept and finished by the next call; `last` says that
  // no input follows, so whatever is kept must be dealt with now. Returns
  // false when the input breaks the encoding's structure (a cut-off
  // sequence at the very end included): `out` then holds all the text
  // before the bad sequence, and the decoder is not called again.
  virtual bool decode(std::string_view bytes, bool last, std::string& out) = 0;
};

}  // namespace corvane
