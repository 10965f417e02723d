#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "bibliography/record_sink.h"
#include "io/read_progress.h"
#include "text/error.h"
#include "xml/tokenizer.h"

namespace corvane {

// Runs the record scan over the tokenizer to the end of input. An error of
// the tokenizer ends it: "Error while parsing xml file : %v\n". The records
// paired before it stay paired.
[[nodiscard]] std::optional<Error> parseDocument(Tokenizer& tokenizer, RecordSink& sink);

// How the bibliography is read: a large regular file in parts on up to
// `threads` threads at once, every part with the mask kernel `kernel`; the
// bytes read from the file are added to `progress`, when there is one.
struct ScanSettings {
  std::size_t threads = 1;
  MaskKernel kernel = fastestMaskKernel();
  ReadProgress* progress = nullptr;
};

// Opens the bibliography file and scans it. A file that cannot be opened
// gives "Could not open %s : %v\n", with the path as given. A file or pipe
// that starts with the gzip magic is inflated and its bytes scanned, in one
// pass; a fault of its compressed data (or a failed read) gives "Error
// while decompressing %s : %v\n" instead of anything the scan made of it.
[[nodiscard]] std::optional<Error> parseFile(const std::string& path, RecordSink& sink,
                                             const ScanSettings& settings);

}  // namespace corvane
