#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/short_bytes.h"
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
    flaw_ = Flaw::none;
    size_ = 0;
  }
  bool kept() const { return keep_; }

  void append(const char* from, const char* to) {
    append(std::string_view(from, static_cast<std::size_t>(to - from)));
  }
  void append(std::string_view bytes) {
    if (keep_) keepBytes(bytes);
    assembled_ = true;
  }
  void appendCharacter(char32_t c) {
    if (keep_) {
      makeRoom(4);
      size_ = static_cast<std::size_t>(writeUtf8(bytes_.data() + size_, c) - bytes_.data());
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
  char32_t flawCodePoint() const { return codePoint_; }

  // The whole piece, whose last stretch runs from `from` to `to`.
  std::string_view finish(const char* from, const char* to) {
    if (!assembled_) return std::string_view(from, static_cast<std::size_t>(to - from));
    append(from, to);
    return std::string_view(bytes_.data(), size_);
  }

 private:
  // The stretches between references are short: a fixed-size copy beats a
  // library call for each.
  void keepBytes(std::string_view bytes) {
    makeRoom(bytes.size());
    copyBytes(bytes_.data() + size_, bytes);
    size_ += bytes.size();
  }
  void makeRoom(std::size_t bytes) {
    if (bytes_.size() - size_ < bytes) bytes_.resize(2 * bytes_.size() + bytes + 64);
  }

  bool keep_ = false;
  bool assembled_ = false;
  Flaw flaw_ = Flaw::none;
  char32_t codePoint_ = 0;
  std::vector<char> bytes_;  // the first size_ of them hold the piece
  std::size_t size_ = 0;
};

}  // namespace corvane
