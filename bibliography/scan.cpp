#include "bibliography/scan.h"

#include "bibliography/charset_reader.h"
#include "bibliography/entities.h"
#include "bibliography/unescape.h"
#include "io/file.h"
#include "text/message_format.h"

namespace corvane {
namespace {

// Every start and end tag asks these; the length decides before any byte is compared.
bool isRecord(std::string_view name) {
  return (name.size() == 7 && name == "article") || (name.size() == 13 && name == "inproceedings");
}
bool isAuthor(std::string_view name) { return name.size() == 6 && name == "author"; }

std::string_view lookupEntity(std::string_view name) { return entities.lookup(name); }

}  // namespace

std::optional<Error> parseDocument(Tokenizer& tokenizer, RecordSink& sink) {
  // Says that a record has been seen, not that one is open: set by the
  // first record and never cleared, so from then on every author element
  // counts, also in entries of other kinds (their names join the list of
  // the last record and are dropped at the next one).
  bool inProcArticle = false;
  bool inAuthor = false;
  NameList authors;
  authors.reserve(10);
  std::string scratch;
  for (;;) {
    switch (tokenizer.next()) {
      case Token::StartElement: {
        const std::string_view name = tokenizer.name();
        if (isRecord(name)) {
          inProcArticle = true;
          authors.clear();
        } else if (isAuthor(name)) {
          inAuthor = inProcArticle;
          tokenizer.keepText(inAuthor);
        }
        break;
      }
      case Token::EndElement: {
        const std::string_view name = tokenizer.name();
        if (isAuthor(name)) {
          inAuthor = false;
          tokenizer.keepText(false);
        } else if (isRecord(name)) {
          sink.record(authors);
        }
        break;
      }
      case Token::Text:
        if (inAuthor) authors.add(unescapeHtml(tokenizer.text(), scratch));
        break;
      case Token::Comment:
      case Token::ProcInst:
      case Token::Directive:
        break;
      case Token::End:
        return std::nullopt;
      case Token::Error:
        return Error(formatMessage("Error while parsing xml file : %v\n", {tokenizer.error().message()}));
    }
  }
}

std::optional<Error> parseFile(const std::string& path, RecordSink& sink) {
  const Result<OpenFile> file = openForReading(path);
  if (!file) return Error(formatMessage("Could not open %s : %v\n", {path, file.error().message()}));
  FileSource source(file->descriptor(), path);
  Tokenizer tokenizer(source, lookupEntity, charsetReader);
  return parseDocument(tokenizer, sink);
}

}  // namespace corvane
