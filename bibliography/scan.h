#pragma once
#include <optional>
#include <string>

#include "bibliography/tokenizer.h"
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

// Runs the record scan over the tokenizer to the end of input. Returns the
// error text if the tokenizer reports one.
std::optional<std::string> scanRecords(Tokenizer& tokenizer, RecordSink& sink);

// The scan as the run modes use it: an error ends the process.
void parseDocument(Tokenizer& tokenizer, RecordSink& sink);

// Opens the bibliography file and scans it; every failure ends the process.
void parseFile(const std::string& path, RecordSink& sink);

}  // namespace corvane
