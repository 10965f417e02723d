#include "charset/decoder_families.h"
#include "text/utf8.h"

namespace corvane {
namespace {

// Stands in for encodings whose labels are known but whose text cannot be
// read safely: the input is dropped whole, and one U+FFFD marks the loss.
class ReplacementDecoder final : public Decoder {
 public:
  bool decode(std::string_view, bool last, std::string& out) override {
    if (last) out.append(kReplacementUtf8);
    return true;
  }
};

}  // namespace

std::unique_ptr<Decoder> makeReplacementDecoder() { return std::make_unique<ReplacementDecoder>(); }

}  // namespace corvane
