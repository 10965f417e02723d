#include "charset/content_type.h"

#include <algorithm>
#include <vector>

#include "text/ascii.h"

namespace corvane {
namespace {

constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?=";

bool isTokenByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && kSeparators.find(c) == std::string_view::npos;
}

// Reads the text front to back; every read either takes what it asks for
// or leaves the text as it was.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  bool atEnd() const { return rest_.empty(); }

  // Blanks and comments, which may stand wherever blanks may: text in
  // parentheses, nested, with backslash escapes. A comment without its end
  // is left in place, where no rule accepts it.
  void skipBlanks() {
    while (!rest_.empty()) {
      if (isAsciiWhitespace(rest_.front())) {
        rest_.remove_prefix(1);
      } else if (rest_.front() != '(' || !skipComment()) {
        return;
      }
    }
  }

  bool take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Empty when no token starts here.
  std::string_view token() {
    const auto end = std::find_if_not(rest_.begin(), rest_.end(), isTokenByte);
    const std::string_view token(rest_.begin(), end);
    rest_.remove_prefix(token.size());
    return token;
  }

  // A token, or a quoted string with its backslash escapes undone.
  std::optional<std::string> value() {
    if (!take('"')) {
      const std::string_view plain = token();
      if (plain.empty()) return std::nullopt;
      return std::string(plain);
    }
    std::string unquoted;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      if (rest_[i] == '"') {
        rest_.remove_prefix(i + 1);
        return unquoted;
      }
      if (rest_[i] == '\\' && ++i == rest_.size()) break;
      unquoted += rest_[i];
    }
    return std::nullopt;
  }

 private:
  bool skipComment() {
    int depth = 0;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      if (rest_[i] == '\\') {
        ++i;
      } else if (rest_[i] == '(') {
        ++depth;
      } else if (rest_[i] == ')' && --depth == 0) {
        rest_.remove_prefix(i + 1);
        return true;
      }
    }
    return false;
  }

  std::string_view rest_;
};

// An extended value, `charset'language'text` with bytes of the text written
// as %XX, as the text it stands for; nothing when it is not of that form.
// The text's bytes are kept as they are whatever charset it names: the
// values asked for here are ASCII in every charset that could carry them.
std::optional<std::string> decodeExtendedValue(std::string_view value) {
  const std::size_t charsetEnd = value.find('\'');
  if (charsetEnd == std::string_view::npos) return std::nullopt;
  const std::size_t languageEnd = value.find('\'', charsetEnd + 1);
  if (languageEnd == std::string_view::npos) return std::nullopt;
  std::string text;
  for (std::size_t i = languageEnd + 1; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    const int high = i + 2 < value.size() ? asciiDigitValue(value[i + 1], 16) : -1;
    const int low = high >= 0 ? asciiDigitValue(value[i + 2], 16) : -1;
    if (low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return text;
}

}  // namespace

std::optional<std::string> contentTypeParameter(std::string_view text, std::string_view name) {
  Reader in(text);
  in.skipBlanks();
  if (in.token().empty()) return std::nullopt;
  if (in.take('/') && in.token().empty()) return std::nullopt;
  in.skipBlanks();

  std::vector<std::string_view> names;
  std::optional<std::string> plain;
  std::optional<std::string> extended;
  while (in.take(';')) {
    in.skipBlanks();
    if (in.atEnd()) break;
    const std::string_view parameter = in.token();
    if (parameter.empty()) return std::nullopt;
    in.skipBlanks();
    if (!in.take('=')) return std::nullopt;
    in.skipBlanks();
    std::optional<std::string> value = in.value();
    if (!value) return std::nullopt;
    const auto sameName = [parameter](std::string_view seen) {
      return equalsIgnoringAsciiCase(seen, parameter);
    };
    if (std::any_of(names.begin(), names.end(), sameName)) return std::nullopt;
    names.push_back(parameter);
    if (equalsIgnoringAsciiCase(parameter, name)) {
      plain = std::move(value);
    } else if (parameter.size() == name.size() + 1 && parameter.back() == '*' &&
               equalsIgnoringAsciiCase(parameter.substr(0, name.size()), name)) {
      extended = decodeExtendedValue(*value);
    }
    in.skipBlanks();
  }
  if (!in.atEnd()) return std::nullopt;
  return extended ? extended : plain;
}

}  // namespace corvane
