#pragma once
#include <string>
#include <vector>

#include "bibliography/record_sink.h"

namespace corvane {

// Each record's author list as the scan hands it over, "|"-joined, one
// string per record end.
class RecordedLists final : public RecordSink {
 public:
  void addRecord(const NameList& authors) override {
    std::string& line = records.emplace_back();
    for (std::size_t i = 0; i < authors.size(); ++i) {
      if (i != 0) line += '|';
      line += authors[i];
    }
  }
  std::vector<std::string> records;
};

}  // namespace corvane
