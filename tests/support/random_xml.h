#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace corvane {

// Small documents shaped like the bibliography, drawn at random from a
// seed: records and other entries, nested elements, attributes with both
// quotes, namespace declarations, references of every kind, CDATA,
// comments, processing instructions, line ends of all kinds, UTF-8 and
// Latin-1 bytes, and now and then a fault: an unknown entity, a stray
// "]]>", a wrong end tag, a cut-off end. For tests that read one document
// in different ways and expect the same result.
class RandomXml {
 public:
  explicit RandomXml(std::uint32_t seed) : random_(seed) {}

  std::string document() {
    std::string out;
    if (chance(3))
      out += pick({"<?xml version=\"1.0\"?>\n", "<?xml version='1.0' encoding='ISO-8859-1'?>\n",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"});
    if (chance(3)) out += "<!DOCTYPE dblp SYSTEM \"dblp.dtd\" [<!ENTITY x \"<y>\">]>\n";
    out += chance(4) ? "<dblp xmlns:p='u'>\n" : "<dblp>\n";
    const int entries = 1 + static_cast<int>(random_() % 8);
    for (int i = 0; i < entries; ++i) element(out, 1);
    if (!chance(8)) out += "</dblp>\n";
    if (chance(10)) out += fault();
    return out;
  }

 private:
  bool chance(unsigned oneIn) { return random_() % oneIn == 0; }
  std::string_view pick(std::initializer_list<std::string_view> options) {
    return options.begin()[random_() % options.size()];
  }

  void element(std::string& out, int depth) {
    const std::string_view name = depth > 3 ? "i"
                                            : pick({"article", "inproceedings", "author", "author",
                                                    "title", "www", "p:author", "x:article", "Author"});
    out += '<';
    out += name;
    while (chance(3)) {
      out += pick({" key=\"a&amp;b\"", " mdate='2020'", " orcid=\"0-1\"", " xmlns:x=\"v\"",
                   " a = 'q\"r'", " b=\"&#233;\""});
    }
    if (chance(8)) {
      out += "/>";
      return;
    }
    out += '>';
    const int children = static_cast<int>(random_() % 4);
    for (int i = 0; i < children; ++i) {
      if (chance(2)) {
        text(out);
      } else if (depth < 5) {
        element(out, depth + 1);
      }
      if (chance(6))
        out += pick({"<!-- c -- >-->", "<!--\n<article>-->", "<?pi x?>", "<![CDATA[a]]>b<&]]>"});
    }
    out += "</";
    out += chance(40) ? "other" : name;
    out += '>';
    if (chance(2)) out += "\n";
  }

  void text(std::string& out) {
    const int pieces = 1 + static_cast<int>(random_() % 4);
    for (int i = 0; i < pieces; ++i) {
      out += pick({"Jos", "&eacute;", " Doe", "&amp;uuml;", "&#x41;", "&#252;", "\r\n", "\r", "\n  ",
                   "Z\xC3\xBC", "\xE9", "a]b", "'\"", "1 > 0", "&lt;&gt;", "\t"});
    }
    if (chance(60)) out += fault();
  }

  std::string_view fault() {
    return pick({"&unknown;", "]]>", "</nothing>", "<", "&#0;", "\xC3\x28", "&#65", "<a b=c>", "\x01"});
  }

  std::mt19937 random_;
};

}  // namespace corvane
