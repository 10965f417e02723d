#include "io/os_error.h"

#include <cctype>
#include <cstring>

namespace corvane {

std::string osErrorDescription(int errorNumber) {
  std::string text = std::strerror(errorNumber);
  if (!text.empty()) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  }
  return text;
}

std::string osErrorText(std::string_view operation, std::string_view path, int errorNumber) {
  std::string text;
  text.append(operation).append(" ").append(path).append(": ");
  text += osErrorDescription(errorNumber);
  return text;
}

}  // namespace corvane
