#include "cli/logger.h"

#include <unistd.h>

#include "cli/best_effort_write.h"

namespace corvane {
namespace {

void appendZeroPadded(std::string& out, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string logLine(std::string_view message, const std::tm& time) {
  std::string line;
  appendZeroPadded(line, time.tm_year + 1900, 4);
  line += '/';
  appendZeroPadded(line, time.tm_mon + 1, 2);
  line += '/';
  appendZeroPadded(line, time.tm_mday, 2);
  line += ' ';
  appendZeroPadded(line, time.tm_hour, 2);
  line += ':';
  appendZeroPadded(line, time.tm_min, 2);
  line += ':';
  appendZeroPadded(line, time.tm_sec, 2);
  line += ' ';
  line += message;
  if (!message.ends_with('\n')) line += '\n';
  return line;
}

void logPrint(std::string_view message) { writeBestEffort(STDERR_FILENO, logLine(message, localNow())); }

}  // namespace corvane
