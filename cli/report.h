#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// The report of a query on standard output: one count line, then one
// co-author line per printed entry. Each line goes out in a single write
// as soon as it is made; nothing is buffered in the process.

// "%q has %d coauthors:\n"
std::string countLine(std::string_view author, std::size_t count);
// "- %s\n": the name's bytes as they are, unquoted.
std::string coauthorLine(std::string_view coauthor);

void writeCountLine(std::string_view author, std::size_t count);
void writeCoauthorLine(std::string_view coauthor);

}  // namespace corvane
