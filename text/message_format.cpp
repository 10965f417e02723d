#include "text/message_format.h"

#include "text/quote.h"

namespace corvane {

std::string formatMessage(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char verb = format[i] == '%' && i + 1 < format.size() ? format[i + 1] : '\0';
    if (arg != args.end() && (verb == 's' || verb == 'v' || verb == 'q')) {
      if (verb == 'q') {
        appendQuoted(out, *arg);
      } else {
        out += *arg;
      }
      ++arg;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace corvane
