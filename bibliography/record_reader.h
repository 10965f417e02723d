#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "bibliography/record_sink.h"
#include "bibliography/unescape.h"
#include "text/name_list.h"
#include "xml/tokenizer.h"

namespace corvane {

// The record scan's state, and what it does with each token: it collects
// the author names of every `article` and `inproceedings` record and hands
// the list to the sink at the record's end tag.
class RecordReader {
 public:
  // What the reader carries from one token to the next, besides the names
  // of the record being read.
  struct State {
    // Says that a record has been seen, not that one is open: set by the
    // first record and never cleared, so from then on every author element
    // counts, also in entries of other kinds (their names join the list of
    // the last record and are dropped at the next one).
    bool recordSeen = false;
    bool inAuthor = false;
    bool operator==(const State&) const = default;
  };

  explicit RecordReader(RecordSink& sink) : sink_(sink) { authors_.reserve(10); }
  // A reader that goes on from `state`.
  RecordReader(RecordSink& sink, const State& state) : RecordReader(sink) { state_ = state; }

  // The elements whose authors are paired.
  static constexpr std::string_view kRecordNames[] = {"article", "inproceedings"};

  // Tells the tokenizer which names the scan asks about, in the order of
  // ElementId.
  static void prepare(Tokenizer& tokenizer) {
    tokenizer.watchNames({std::string(kRecordNames[0]), std::string(kRecordNames[1]), "author"});
    tokenizer.keepText(false);
  }

  // Every member below returns true: the scan reads to the end.
  static constexpr bool kTakesEveryToken = true;

  bool startElement(Tokenizer& tokenizer) {
    const std::uint8_t id = tokenizer.nameId();
    if (isRecord(id)) {
      state_.recordSeen = true;
      authors_.clear();
    } else if (id == kAuthor) {
      state_.inAuthor = state_.recordSeen;
      tokenizer.keepText(state_.inAuthor);
    }
    return true;
  }
  bool endElement(Tokenizer& tokenizer) {
    const std::uint8_t id = tokenizer.nameId();
    if (id == kAuthor) {
      state_.inAuthor = false;
      tokenizer.keepText(false);
    } else if (isRecord(id)) {
      sink_.addRecord(authors_);
    }
    return true;
  }
  // Only kept text arrives, and text is kept only inside a counted author.
  // The tokenizer's text is padded, and so is what unescaping makes of it.
  bool text(Tokenizer& tokenizer) {
    const std::string_view text = tokenizer.text();
    authors_.addPadded(tokenizer.textMayHoldAmpersand() ? unescapeHtml(text, scratch_) : text);
    return true;
  }
  bool otherToken(Token) { return true; }

  const State& state() const { return state_; }

 private:
  // The element names the scan asks about, as the tokenizer numbers them.
  enum ElementId : std::uint8_t { kOther, kArticle, kInproceedings, kAuthor };
  static bool isRecord(std::uint8_t id) { return id == kArticle || id == kInproceedings; }

  RecordSink& sink_;
  State state_;
  NameList authors_;
  std::string scratch_;
};

}  // namespace corvane
