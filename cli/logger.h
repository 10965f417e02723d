#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace corvane {

// A log line: "YYYY/MM/DD HH:MM:SS " for TIME, then MESSAGE, then a line
// feed unless MESSAGE already ends in one.
std::string logLine(std::string_view message, const std::tm& time);

// Writes the log line for MESSAGE, stamped with the current local time, to
// standard error in one write.
void logPrint(std::string_view message);

}  // namespace corvane
