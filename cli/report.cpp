#include "cli/report.h"

#include <unistd.h>

#include "cli/best_effort_write.h"
#include "text/quote.h"

namespace corvane {

std::string countLine(std::string_view author, std::size_t count) {
  std::string line;
  appendQuoted(line, author);
  line.append(" has ").append(std::to_string(count)).append(" coauthors:\n");
  return line;
}

std::string coauthorLine(std::string_view coauthor) {
  std::string line = "- ";
  line.append(coauthor).append("\n");
  return line;
}

void writeCountLine(std::string_view author, std::size_t count) {
  writeBestEffort(STDOUT_FILENO, countLine(author, count));
}

void writeCoauthorLine(std::string_view coauthor) {
  writeBestEffort(STDOUT_FILENO, coauthorLine(coauthor));
}

}  // namespace corvane
