#include "bibliography/charset_reader.h"

namespace corvane {

// No decoder is available yet: any declared encoding other than UTF-8 ends
// the scan with this reason rather than misreading the file.
CharsetResult charsetReader(std::string_view, std::unique_ptr<ByteSource>) {
  return {nullptr, "decoding from this character set is not supported yet"};
}

}  // namespace corvane
