#!/usr/bin/env python3
"""Writes a synthetic bibliography shaped like the DBLP dump, of any size.

    python3 bench/gen_corpus.py --mb 200 -o corpus.xml     about 200 MB (10^6 bytes)
    python3 bench/gen_corpus.py --mb 200 --utf8 -o c.xml   the same, declared UTF-8
    python3 bench/gen_corpus.py --top                      the most prolific name
    python3 bench/gen_corpus.py --write-dtd dblp.dtd       the entity declarations

The file looks like the dump: an ISO-8859-1 declaration, a document type line
naming dblp.dtd, a <dblp> root and records side by side, one element per
line. The bytes are pure ASCII; every accented letter is an entity reference
of the dump's DTD (M&uuml;ller) or a numeric reference (&#321;ukasz).

The same --seed gives the same bytes on any machine and with any Python 3
version from 3.8, and a smaller file is the head of a larger one: the records
do not depend on the size, which only says where to stop. Python's standard
library only.
"""

import argparse
import functools
import html
import math
import random
import signal
import sys
import unicodedata

# ---------------------------------------------------------------------------
# Name material, written as the dump writes it: accents as entity references.

GIVEN_ASCII = """
Aaron Abigail Adam Adrian Alan Albert Alex Alice Amanda Amir Amy Andrew Angela
Anna Anthony Arthur Barbara Ben Brian Bruce Carl Carol Catherine Charles Chris
Claire Daniel David Dennis Diana Donald Douglas Edward Elena Emily Emma Eric
Frank Gary George Grace Gregory Hannah Harold Helen Henry Ian Isaac Jack Jacob
James Jane Jason Jeffrey Jennifer Jessica John Jonathan Joseph Julia Karen
Kenneth Kevin Laura Linda Lisa Mark Martin Mary Matthew Michael Michelle Nancy
Nathan Nicholas Oliver Patricia Paul Peter Philip Rachel Raymond Rebecca Richard
Robert Roger Ruth Samuel Sarah Scott Sophie Stephen Steven Susan Thomas Timothy
Victor Walter William Hans Klaus Dieter Stefan Andreas Markus Tobias Florian
Lars Erik Nils Magnus Pieter Willem Bart Luca Marco Paolo Matteo Stefano Pierre
Laurent Olivier Julien Carlos Miguel Pablo Diego Ivan Dmitry Sergey Oleg Igor
Pavel Ahmed Omar Hassan Karim Reza Rajesh Suresh Anil Vijay Amit Rahul Ravi
Priya Anita Deepak Hiroshi Kenji Takeshi Akira Yuki Naoki Min-Jun Ji-Hoon
Seung-Ho Dong-Hyun Jae-Won Thanh Minh Kwame Chinedu Tariq Yusuf
""".split()

GIVEN_ACCENTED = """
J&uuml;rgen Bj&ouml;rn S&oslash;ren J&ouml;rg G&uuml;nter Ren&eacute; Jos&eacute;
Ra&uacute;l In&ecirc;s Fran&ccedil;ois C&eacute;line Andr&eacute; J&eacute;r&ocirc;me
H&eacute;l&egrave;ne &Aacute;lvaro Jes&uacute;s Mar&iacute;a Sebasti&aacute;n
Jo&atilde;o Gon&ccedil;alo Ant&oacute;nio M&aring;ns &Aring;sa Bj&aelig;rne
&Oslash;ystein Tor&aring;s &THORN;&oacute;r Hj&ouml;rtur &Iacute;var &ETH;&oacute;ra
Zolt&aacute;n G&aacute;bor P&eacute;ter Istv&aacute;n &Aacute;d&aacute;m
Ji&#345;&iacute; Ond&#345;ej Tom&aacute;&#353; &#321;ukasz Pawe&#322;
Ma&#322;gorzata Wojciech Micha&#322; Du&#353;an &#268;ed&#x11B;k
G&uuml;l &#350;ebnem &Ouml;zlem &Ccedil;a&#287;r&#305; B&uuml;&#351;ra
Nh&#7853;t &#272;&#7913;c Fr&eacute;d&eacute;ric Ga&euml;l Zo&euml; Ana&iuml;s
""".split()

SURNAME_ASCII = """
Smith Johnson Brown Taylor Anderson Thomas Jackson White Harris Martin Thompson
Robinson Clark Lewis Walker Young Allen King Wright Scott Hill Green Adams Baker
Nelson Carter Mitchell Roberts Turner Phillips Campbell Parker Evans Edwards
Collins Stewart Morris Rogers Reed Cook Morgan Bell Murphy Bailey Cooper Howard
Ward Peterson Gray Watson Brooks Kelly Price Bennett Wood Barnes Ross Hughes
Foster Bryant Russell Hayes Myers Ford Hamilton Graham Sullivan Wallace West
Schmidt Schneider Fischer Weber Meyer Wagner Becker Hoffmann Koch Richter Klein
Wolf Neumann Braun Krause Lehmann Huber Vogel Keller Jansen Bakker Visser Smit
Rossi Russo Ferrari Bianchi Romano Colombo Ricci Greco Conti Costa Mancini
Dubois Durand Leroy Moreau Simon Laurent Girard Bonnet Mercier Fontaine Petrov
Ivanov Smirnov Kuznetsov Popov Volkov Sokolov Nielsen Hansen Larsen Johansson
Karlsson Nilsson Eriksson Lindberg Kowalski Nowak Kumar Sharma Singh Gupta Patel
Reddy Rao Iyer Nair Joshi Mehta Banerjee Ghosh Tanaka Suzuki Takahashi Watanabe
Yamamoto Nakamura Kobayashi Sato Kim Park Choi Jung Kang Yoon Nguyen Tran Pham
Cohen Levy Friedman Katz Haddad Khalil Rahman Hossain Karimi Hosseini Silva
Santos Oliveira Souza Pereira Carvalho Ferreira Almeida Okafor Mensah Abebe
""".split()

SURNAME_ACCENTED = """
M&uuml;ller Sch&auml;fer G&ouml;bel J&auml;ger K&ouml;nig Schr&ouml;der
Bj&ouml;rk J&oslash;rgensen S&oslash;rensen L&ouml;fgren &Aring;berg H&aring;kansson
Garc&iacute;a Mart&iacute;nez Rodr&iacute;guez S&aacute;nchez P&eacute;rez
G&oacute;mez Mu&ntilde;oz Ib&aacute;&ntilde;ez Gon&ccedil;alves Ara&uacute;jo
Lef&egrave;vre B&eacute;rard Ch&acirc;telet Cr&eacute;peau No&euml;l Mo&iuml;se
Dvo&#345;&aacute;k Nov&aacute;k Svobodov&aacute; Ku&#269;era Wi&#347;niewski
Kami&#324;ski Zieli&#324;ski &#346;wi&#261;tek &Ccedil;elik Y&#305;lmaz
&Ouml;zt&uuml;rk Do&#287;an &#350;ahin Nagy Horv&aacute;th T&oacute;th
Sigur&eth;sson &THORN;orsteinsson &Oacute;lafsd&oacute;ttir Gu&eth;mundsson
Nguy&#7877;n Tr&#7847;n Ph&#7841;m M&ouml;ncke Kr&uuml;ger W&ouml;hrle
""".split()

# Names of one language area; those write homonym numbers most.
GIVEN_CHINESE = """
Wei Jing Lei Yang Xin Jun Hui Ying Ming Hao Yu Jie Tao Bo Chao Fang Gang Hong
Jian Kai Lin Na Ping Qiang Rui Shan Tian Xiaoming Xiaoyu Yan Yi Yong Zhen Zhiwei
Yuxin Haoran Zihan Jiayi Yiming Xiaohui Jianhua Dongmei Chunyan Guoqiang
""".split()

SURNAME_CHINESE = """
Wang Li Zhang Liu Chen Yang Huang Zhao Wu Zhou Xu Sun Ma Zhu Hu Guo He Gao Lin
Luo Zheng Liang Xie Song Tang Han Feng Deng Cao Peng Zeng Xiao Tian Dong Pan
""".split()

LATIN1_LETTERS = [
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "Oslash",
    "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "oslash",
    "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
]
# The dump's DTD declares these and the letters above; quot is XML's own.
DTD_ENTITIES = {"reg": 174, "micro": 181, "times": 215}
for _name in LATIN1_LETTERS:
    DTD_ENTITIES[_name] = html.entities.name2codepoint[_name]

TITLE_WORDS = """
Adaptive Algorithms Analysis Approach Approximate Architecture Automata
Automated Bayesian Bounds Caching Classification Cloud Clustering Complexity
Compiler Computation Concurrent Consistency Constraint Control Convex Data
Databases Decentralized Deep Design Detection Distributed Dynamic Efficient
Embedded Energy Estimation Evaluation Fast Fault-Tolerant Formal Framework
Games Generation Graph Graphs Hardware Hierarchical Image Incremental Inference
Information Integer Interactive Language Languages Large-Scale Learning Linear
Logic Low-Power Management Memory Mining Mobile Model Modeling Models Multi-Agent
Network Networks Neural Nonlinear Online Optimal Optimization Parallel Planning
Privacy Probabilistic Processing Program Programming Protocol Quantum Queries
Random Real-Time Reasoning Recognition Reinforcement Reliable Retrieval Robust
Robotic Routing Scalable Scheduling Search Secure Security Semantic Semantics
Sensor Sparse Specification Static Stochastic Storage Streaming Structured
Synthesis Systems Testing Theory Time Towards Transactions Trees Trust Type
Uncertain Verification Virtual Visual Web Wireless
""".split()
TITLE_GLUE = "for of in with and on via under using".split()
# Title pieces with markup or references, as the dump has now and then.
TITLE_SPECIALS = [
    "<i>k</i>-Means", "O(<i>n</i> log <i>n</i>)", "H<sub>2</sub>", "L<sup>2</sup>",
    "<tt>grep</tt>", "R&amp;D", "Q&amp;A", "&micro;-Kernels", "2&times;2", "Java&reg;",
    "&quot;Big Data&quot;", "&lt;XML&gt;", "&#8734;-Categories", "&#955;-Calculus",
    "Caf&eacute;", "Na&iuml;ve", "&Uuml;ber", "Stra&szlig;e",
]
# One word for every letter entity, so that all of them occur in a large
# file: the names above use most, the titles carry the rest.
TITLE_SPECIALS += [f"Gr&{name};n" for name in LATIN1_LETTERS]

JOURNALS = [
    ("tcs", "Theor. Comput. Sci."), ("jacm", "J. ACM"), ("tocs", "ACM Trans. Comput. Syst."),
    ("pami", "IEEE Trans. Pattern Anal. Mach. Intell."), ("ipl", "Inf. Process. Lett."),
    ("acta", "Acta Informatica"), ("cacm", "Commun. ACM"), ("tkde", "IEEE Trans. Knowl. Data Eng."),
    ("jcss", "J. Comput. Syst. Sci."), ("tods", "ACM Trans. Database Syst."),
    ("algorithmica", "Algorithmica"), ("ml", "Mach. Learn."), ("tse", "IEEE Trans. Software Eng."),
    ("sensors", "Sensors"), ("access", "IEEE Access"), ("corr", "CoRR"),
]
CONFERENCES = [
    ("icse", "ICSE"), ("stoc", "STOC"), ("focs", "FOCS"), ("sigmod", "SIGMOD Conference"),
    ("vldb", "VLDB"), ("cvpr", "CVPR"), ("nips", "NeurIPS"), ("icml", "ICML"), ("kdd", "KDD"),
    ("chi", "CHI"), ("pldi", "PLDI"), ("popl", "POPL"), ("sosp", "SOSP"), ("infocom", "INFOCOM"),
    ("aaai", "AAAI"), ("ijcai", "IJCAI"), ("www", "WWW"), ("date", "DATE"), ("dac", "DAC"),
    ("icra", "ICRA"), ("uss", "USENIX Security Symposium"), ("ccs", "CCS"),
]
SCHOOLS = ["Univ. of Trier, Germany", "ETH Zurich, Switzerland", "MIT, USA",
           "Tsinghua University, China", "University of Tokyo, Japan",
           "Universit&eacute; Paris-Saclay, France", "KTH Stockholm, Sweden"]
PUBLISHERS = ["Springer", "ACM", "IEEE Computer Society", "Elsevier", "MIT Press",
              "Cambridge University Press", "Schloss Dagstuhl - Leibniz-Zentrum f&uuml;r Informatik"]

# Record kinds and how often they come. Only article and inproceedings
# records pair their authors; the others are there to be read past.
KINDS = [("article", 0.40), ("inproceedings", 0.38), ("www", 0.12), ("phdthesis", 0.03),
         ("incollection", 0.03), ("proceedings", 0.02), ("book", 0.015), ("mastersthesis", 0.005)]

# Authors per article or inproceedings record: (count, weight), then the
# rare long lists, whose count is drawn within the range.
AUTHOR_COUNTS = [(1, 120), (2, 200), (3, 210), (4, 165), (5, 110), (6, 70), (7, 45), (8, 28),
                 (9, 17), (10, 11)]
AUTHOR_RANGES = [((11, 20), 15.0), ((21, 50), 2.5), ((51, 200), 0.2), ((201, 1000), 0.01),
                 ((1001, 2500), 0.001)]

# The author pool. Entry r is drawn with weight about 1 / (r + SKEW_OFFSET),
# so the first entries are in thousands of records and have thousands of
# co-authors, and most entries are in a handful.
POOL_SIZE = 1 << 19
SKEW_OFFSET = 40.0
# Co-authors are often drawn from a small neighbourhood of the first author,
# so groups of people write together again and again.
GROUP_SHARE = 0.35
GROUP_WIDTH = 24

FOOTER = "</dblp>\n"


def header(utf8):
    encoding = "UTF-8" if utf8 else "ISO-8859-1"
    return (f'<?xml version="1.0" encoding="{encoding}"?>\n'
            '<!DOCTYPE dblp SYSTEM "dblp.dtd">\n<dblp>\n')


@functools.lru_cache(maxsize=None)
def key_letters(text):
    """The ASCII letters of a name part, as a record key spells them."""
    plain = unicodedata.normalize("NFKD", html.unescape(text))
    return "".join(c for c in plain if "a" <= c.lower() <= "z") or "X"


class Pool:
    """The author pool: entry r's name, its author line and its key part.

    A name drawn again for a later entry gets a four-digit homonym number,
    as the dump numbers people of the same name: "Wei Wang", then
    "Wei Wang 0001", "Wei Wang 0002", ...
    """

    def __init__(self, rng):
        seen = {}
        self.names = []
        self.lines = []
        self.keys = []
        for _ in range(POOL_SIZE):
            h = rng.getrandbits(64)
            area = h % 100
            h >>= 7
            if area < 28:
                given, surname = GIVEN_CHINESE, SURNAME_CHINESE
            elif area < 43:
                given, surname = GIVEN_ACCENTED, SURNAME_ACCENTED
            elif area < 50:
                given, surname = GIVEN_ACCENTED, SURNAME_ASCII
            elif area < 56:
                given, surname = GIVEN_ASCII, SURNAME_ACCENTED
            else:
                given, surname = GIVEN_ASCII, SURNAME_ASCII
            first = given[h % len(given)]
            h //= len(given)
            last = surname[h % len(surname)]
            h //= len(surname)
            middle = ""
            if area >= 28 and h % 5 == 0:
                middle = chr(ord("A") + (h >> 3) % 26) + ". "
            h >>= 8
            base = f"{first} {middle}{last}"
            # Now and then a name as the dump has a few: escaped twice, or
            # a team rather than a person.
            odd = h % 4000
            if odd == 0 and "&" in base:
                base = base.replace("&", "&amp;", 1)
            elif odd == 1:
                base = f"{last} &amp; {first} Lab"
            count = seen.get(base, 0)
            seen[base] = count + 1
            name = base if count == 0 else f"{base} {count:04d}"
            orcid = ""
            if h % 100 < 9:
                o = rng.getrandbits(64)
                orcid = (f' orcid="0000-000{o % 4}-{(o >> 8) % 10000:04d}-'
                         f'{(o >> 24) % 10000:04d}"')
            self.names.append(name)
            self.lines.append(f"<author{orcid}>{name}</author>\n")
            self.keys.append(key_letters(last))

    def decoded(self, r):
        """Entry r's name as a program that resolves the references reads it."""
        text = self.names[r]
        for name, code in DTD_ENTITIES.items():
            text = text.replace(f"&{name};", f"&#{code};")
        return html.unescape(html.unescape(text))


class Records:
    """The records, one after another, drawn from one seeded generator."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.pool = Pool(self.rng)
        self.skew_log = math.log((POOL_SIZE + SKEW_OFFSET) / SKEW_OFFSET)
        self.kind_cut = cumulative([w for _, w in KINDS])
        counts = [w for _, w in AUTHOR_COUNTS] + [w for _, w in AUTHOR_RANGES]
        self.count_cut = cumulative(counts)
        self.titles = [self.make_title() for _ in range(1 << 15)]
        self.serial = 0

    def draw(self, cuts):
        u = self.rng.random() * cuts[-1]
        i = 0
        while cuts[i] <= u:
            i += 1
        return i

    def pick(self, seq):
        return seq[int(self.rng.random() * len(seq))]

    def rank(self):
        """A pool entry, skewed towards the first ones."""
        r = int(SKEW_OFFSET * math.exp(self.rng.random() * self.skew_log) - SKEW_OFFSET)
        return min(r, POOL_SIZE - 1)

    def make_title(self):
        rng = self.rng
        words = [self.pick(TITLE_WORDS) for _ in range(3 + int(rng.random() * 8))]
        if len(words) > 3:
            words.insert(1 + int(rng.random() * (len(words) - 2)), self.pick(TITLE_GLUE))
        if rng.random() < 0.12:
            words.insert(int(rng.random() * len(words)), self.pick(TITLE_SPECIALS))
        return " ".join(words) + "."

    def authors(self, n):
        """n distinct pool entries."""
        chosen = []
        taken = set()
        first = self.rank()
        while len(chosen) < n:
            if chosen and self.rng.random() < GROUP_SHARE:
                r = (first + int(self.rng.random() * GROUP_WIDTH)) % POOL_SIZE
            elif n > 50:
                # Long lists are whole collaborations, spread over the pool.
                r = int(self.rng.random() * POOL_SIZE)
            else:
                r = self.rank() if chosen else first
            if r not in taken:
                taken.add(r)
                chosen.append(r)
        return chosen

    def author_count(self):
        i = self.draw(self.count_cut)
        if i < len(AUTHOR_COUNTS):
            return AUTHOR_COUNTS[i][0]
        low, high = AUTHOR_RANGES[i - len(AUTHOR_COUNTS)][0]
        return low + int(self.rng.random() * (high - low + 1))

    def next(self):
        """The next record's text."""
        rng = self.rng
        pool = self.pool
        self.serial += 1
        kind = KINDS[self.draw(self.kind_cut)][0]
        year = 1970 + int(55 * (1 - rng.random() ** 2.5))
        mdate = f"{2008 + int(rng.random() * 17)}-{1 + int(rng.random() * 12):02d}-" \
                f"{1 + int(rng.random() * 28):02d}"
        if kind in ("article", "inproceedings"):
            people = self.authors(self.author_count())
        elif kind == "www":
            people = [self.rank()]
        elif kind == "proceedings":
            people = self.authors(1 + int(rng.random() * 4))
        else:
            people = self.authors(1 + int(rng.random() * (1 if "thesis" in kind else 4)))
        key = pool.keys[people[0]] + "".join(pool.keys[r][0] for r in people[1:4]) + f"{year % 100:02d}"
        title = self.pick(self.titles)
        first_page = 1 + int(rng.random() * 900)
        pages = f"{first_page}-{first_page + 3 + int(rng.random() * 25)}"
        lines = []
        if kind == "article":
            short, journal = self.pick(JOURNALS)
            informal = ' publtype="informal"' if short == "corr" else ""
            volume = year - 1960 if short != "corr" else f"abs/{year % 100:02d}{self.serial % 10000:04d}"
            lines.append(f'<article mdate="{mdate}" key="journals/{short}/{key}"{informal}>\n')
            lines += [pool.lines[r] for r in people]
            lines.append(f"<title>{title}</title>\n")
            if short != "corr":
                lines.append(f"<pages>{pages}</pages>\n")
            lines.append(f"<year>{year}</year>\n<volume>{volume}</volume>\n<journal>{journal}</journal>\n")
            if short != "corr" and rng.random() < 0.7:
                lines.append(f"<number>{1 + int(rng.random() * 12)}</number>\n")
            lines.append(f"<ee>https://doi.org/10.{1000 + self.serial % 9000}/{short}.{year}."
                         f"{self.serial}</ee>\n")
            lines.append(f"<url>db/journals/{short}/{short}{year - 1960}.html#{key}</url>\n</article>\n")
        elif kind == "inproceedings":
            short, booktitle = self.pick(CONFERENCES)
            lines.append(f'<inproceedings mdate="{mdate}" key="conf/{short}/{key}">\n')
            lines += [pool.lines[r] for r in people]
            lines.append(f"<title>{title}</title>\n<pages>{pages}</pages>\n<year>{year}</year>\n"
                         f"<booktitle>{booktitle}</booktitle>\n")
            lines.append(f"<ee>https://doi.org/10.{1000 + self.serial % 9000}/{short}.{year}."
                         f"{self.serial}</ee>\n")
            lines.append(f"<crossref>conf/{short}/{year}</crossref>\n"
                         f"<url>db/conf/{short}/{short}{year}.html#{key}</url>\n</inproceedings>\n")
        elif kind == "www":
            lines.append(f'<www mdate="{mdate}" key="homepages/{self.serial % 997}/{self.serial}">\n')
            lines += [pool.lines[r] for r in people]
            lines.append("<title>Home Page</title>\n")
            if rng.random() < 0.4:
                lines.append(f"<url>https://example.org/~{pool.keys[people[0]].lower()}</url>\n")
            if rng.random() < 0.3:
                lines.append(f'<note type="affiliation">{self.pick(SCHOOLS)}</note>\n')
            lines.append("</www>\n")
        elif kind == "proceedings":
            short, booktitle = self.pick(CONFERENCES)
            lines.append(f'<proceedings mdate="{mdate}" key="conf/{short}/{year}">\n')
            lines += [pool.lines[r].replace("author", "editor") for r in people]
            lines.append(f"<title>Proceedings of {booktitle} {year}</title>\n"
                         f"<booktitle>{booktitle}</booktitle>\n<publisher>{self.pick(PUBLISHERS)}"
                         f"</publisher>\n<year>{year}</year>\n<isbn>978-3-{self.serial % 100000:05d}"
                         f"-{self.serial % 1000:03d}-{self.serial % 10}</isbn>\n"
                         f"<url>db/conf/{short}/{short}{year}.html</url>\n</proceedings>\n")
        elif kind in ("phdthesis", "mastersthesis"):
            lines.append(f'<{kind} mdate="{mdate}" key="phd/{key}">\n')
            lines += [pool.lines[r] for r in people]
            lines.append(f"<title>{title}</title>\n<school>{self.pick(SCHOOLS)}</school>\n"
                         f"<year>{year}</year>\n</{kind}>\n")
        else:  # incollection, book
            short, booktitle = self.pick(CONFERENCES)
            lines.append(f'<{kind} mdate="{mdate}" key="books/{short}/{key}">\n')
            lines += [pool.lines[r] for r in people]
            lines.append(f"<title>{title}</title>\n<year>{year}</year>\n")
            if kind == "incollection":
                lines.append(f"<pages>{pages}</pages>\n<booktitle>{booktitle}</booktitle>\n")
            else:
                lines.append(f"<publisher>{self.pick(PUBLISHERS)}</publisher>\n")
            lines.append(f"</{kind}>\n")
        return "".join(lines)


def cumulative(weights):
    out, total = [], 0.0
    for w in weights:
        total += w
        out.append(total)
    return out


def write_corpus(out, seed, size, utf8, progress):
    """Writes records until the next one would pass `size` bytes in all."""
    head = header(utf8)
    out.write(head.encode("ascii"))
    written = len(head)
    room = size - len(FOOTER)
    records = Records(seed)
    chunk, chunk_size = [], 0
    next_report = 100_000_000
    while True:
        record = records.next()
        if written + len(record) > room:
            break
        chunk.append(record)
        chunk_size += len(record)
        written += len(record)
        if chunk_size >= 1 << 22:
            out.write("".join(chunk).encode("ascii"))
            chunk, chunk_size = [], 0
            if progress and written >= next_report:
                print(f"gen_corpus: {written / 1e6:.0f} MB", file=sys.stderr, flush=True)
                next_report += 100_000_000
    chunk.append(FOOTER)
    out.write("".join(chunk).encode("ascii"))
    return written + len(FOOTER)


def write_dtd(path):
    with open(path, "w", encoding="ascii") as f:
        f.write("<!-- The character entities of the DBLP DTD, for XML tools that\n"
                "     resolve them from the declarations. -->\n")
        for name, code in DTD_ENTITIES.items():
            f.write(f'<!ENTITY {name} "&#{code};">\n')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 1)[1])
    ap.add_argument("--mb", type=float, default=10.0,
                    help="size in MB (10^6 bytes); the file ends at a record boundary at or "
                         "just below it (default 10)")
    ap.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    ap.add_argument("--utf8", action="store_true",
                    help="declare UTF-8 instead of ISO-8859-1 (only the first line differs)")
    ap.add_argument("-o", "--output", help="output file (default: standard output)")
    ap.add_argument("--top", action="store_true",
                    help="print the most prolific name, decoded, instead of writing XML")
    ap.add_argument("--write-dtd", metavar="PATH",
                    help="write the entity declarations instead of XML")
    ap.add_argument("-q", "--quiet", action="store_true", help="no progress lines")
    a = ap.parse_args()
    if a.mb <= 0:
        ap.error("--mb must be positive")
    if a.write_dtd:
        write_dtd(a.write_dtd)
        return 0
    if a.top:
        print(Pool(random.Random(a.seed)).decoded(0))
        return 0
    size = int(a.mb * 1_000_000)
    if size < len(header(a.utf8)) + len(FOOTER):
        ap.error("--mb is too small for even the header")
    if a.output:
        with open(a.output, "wb") as out:
            write_corpus(out, a.seed, size, a.utf8, not a.quiet)
    else:
        # `gen_corpus.py | head` ends quietly, as other filters do.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        write_corpus(sys.stdout.buffer, a.seed, size, a.utf8, False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
