#pragma once
#include <optional>
#include <string>

#include "bibliography/tokenizer.h"
#include "text/error.h"
#include "text/name_list.h"

namespace corvane {

// Receives the author list at the end of every `article` and
// `inproceedings` record; what it pairs is its own business (the whole
// index, or the co-authors of one author).
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void record(const NameList& authors) = 0;
};

// Runs the record scan over the tokenizer to the end of input. An error of
// the tokenizer ends it: "Error while parsing xml file : %v\n". The records
// paired before it stay paired.
[[nodiscard]] std::optional<Error> parseDocument(Tokenizer& tokenizer, RecordSink& sink);

// Opens the bibliography file and scans it. A file that cannot be opened
// gives "Could not open %s : %v\n", with the path as given.
[[nodiscard]] std::optional<Error> parseFile(const std::string& path, RecordSink& sink);

}  // namespace corvane
