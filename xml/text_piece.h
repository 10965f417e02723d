#pragma once
#include <cstdint>
#include <string_view>

#include "text/byte_buffer.h"
#include "text/utf8.h"

namespace corvane {

// The piece of character data being read. It is assembled only when kept,
// and only when something changed it on the way (a reference, a line end,
// the end of the buffer): stretches of the input are appended between
// those places. A piece that nothing changed is handed out where it lies.
//
// Its characters are checked as they are read; the first bad one is kept
// and reported once the whole piece is read, if nothing worse came first.
class TextPiece {
 public:
  enum class Flaw : std::uint8_t { none, invalidUtf8, illegalCharacter };

  void begin(bool keep) {
    keep_ = keep;
    assembled_ = false;
    insertedAmpersand_ = false;
    flaw_ = Flaw::none;
    bytes_.clear();
  }
  bool kept() const { return keep_; }

  // A stretch of the tokenizer's buffer, which is padded.
  void append(const char* from, const char* to) {
    if (keep_) bytes_.appendPadded(std::string_view(from, static_cast<std::size_t>(to - from)));
    assembled_ = true;
  }
  void append(std::string_view bytes) {
    if (keep_) bytes_.append(bytes);
    assembled_ = true;
  }
  // What a reference stands for.
  void appendReplacement(std::string_view bytes) {
    if (keep_) {
      bytes_.append(bytes);
      // A loop, not find(): a replacement is a byte or two.
      for (const char c : bytes) insertedAmpersand_ = insertedAmpersand_ || c == '&';
    }
    assembled_ = true;
  }
  void appendCharacter(char32_t c) {
    if (keep_) {
      insertedAmpersand_ = insertedAmpersand_ || c == '&';
      char* const out = bytes_.room(4);
      bytes_.extend(static_cast<std::size_t>(writeUtf8(out, c) - out));
    }
    assembled_ = true;
  }

  void noteFlaw(Flaw flaw, char32_t codePoint) {
    if (flaw_ == Flaw::none) {
      flaw_ = flaw;
      codePoint_ = codePoint;
    }
  }
  Flaw flaw() const { return flaw_; }
  // Whether a kept piece got an "&" from a reference.
  bool insertedAmpersand() const { return insertedAmpersand_; }
  char32_t flawCodePoint() const { return codePoint_; }

  // The whole piece, whose last stretch runs from `from` to `to`.
  std::string_view finish(const char* from, const char* to) {
    if (!assembled_) return std::string_view(from, static_cast<std::size_t>(to - from));
    append(from, to);
    return bytes_.view();
  }

 private:
  bool keep_ = false;
  bool assembled_ = false;
  bool insertedAmpersand_ = false;
  Flaw flaw_ = Flaw::none;
  char32_t codePoint_ = 0;
  ByteBuffer bytes_;
};

}  // namespace corvane
