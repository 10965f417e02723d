#!/usr/bin/env python3
"""Times corvane's three run modes on large bibliographies, next to peers
that bound what is possible: `cat` and `wc -l` (reading the bytes, the I/O
floor) and `xmllint --stream` (a general-purpose XML library's tokenizer).

One command, one run; see bench/README.md. Python 3 standard library only;
the corpora come from bench/gen_corpus.py, beside this file.

    python3 bench/run.py                  # 200 MB and 1 GB corpora, 1 warm-up + 3 timed runs each
    python3 bench/run.py --mb 50          # quick run on one 50 MB corpus
    python3 bench/run.py --xml dblp.xml   # the real DBLP dump instead
    python3 bench/run.py --gen-dblp PATH  # gen-dblp's corpora of the same sizes as well
    python3 bench/run.py --save           # also write bench/results/<date>-<host>.txt
"""

import argparse
import collections
import datetime
import fcntl
import filecmp
import hashlib
import html
import os
import platform
import re
import resource
import shlex
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
GENERATOR = REPO / "bench" / "gen_corpus.py"
GNU_TIME = "/usr/bin/time"
DEFAULT_SIZES = [200, 1000]
SEED = 1

# Targets, in the units the report prints: MB are 10^6 bytes.
TARGET_QUERY_MBPS = 2000.0
TARGET_ONE_THREAD_MBPS = 1300.0
TARGET_QUERY_RSS_MB = 64.0
TARGET_QUERY_VS_XMLLINT = 15.0
# The query on every processor at most 1.25 x the simplest byte scan.
TARGET_QUERY_VS_WC = 1 / 1.25
TARGET_BUILD_VS_QUERY = 3.0
# The one-thread query on x86-64; the i386 build at most 1.15 x that.
TARGET_INSTRUCTIONS_PER_BYTE = 5.0
TARGET_BUILD_RSS_VS_INDEX = 0.25
TARGET_INDEX_QUERY_VS_CAT = 4.0
TARGET_INDEX_QUERY_RSS_VS_INDEX = 1.2
# The compressed corpus (gzip -6), for the build that inflates with ISA-L
# and for the one with zlib.
TARGET_GZ_QUERY_VS_IGZIP = 1.25
TARGET_PIPE_VS_GZ_QUERY = 4.0
TARGET_GZ_BUILD_EXTRA_VS_IGZIP = 1.25
TARGET_ZLIB_GZ_QUERY_VS_GZIP = 1.1

# The variable the program will read to limit its threads; the row that
# sets it shows what one thread does.
ONE_THREAD = {"CORVANE_THREADS": "1"}


def note(text):
    print(f"run.py: {text}", file=sys.stderr, flush=True)


def fail(text):
    note(text)
    sys.exit(1)


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


# ---------------------------------------------------------------------------
# Corpora

class Corpus:
    """One bibliography to measure: the XML file, the same file declared the
    other way (UTF-8 against ISO-8859-1; None when there is none), the author
    to ask for and how the file was made."""

    def __init__(self, label, xml, twin, author, origin):
        self.label, self.xml, self.twin, self.author, self.origin = label, xml, twin, author, origin


def size_name(mb):
    return f"{mb / 1000:g}g" if mb >= 1000 and mb % 1000 == 0 else f"{mb:g}m"


def generator_version():
    """Changes whenever the generator does, so a cached corpus is never one
    an older generator wrote."""
    return hashlib.sha256(GENERATOR.read_bytes()).hexdigest()[:8]


def locked(cache, name):
    """An exclusive lock on one cache file, so that two benchmark runs never
    write it at once."""
    lock = open(cache / (name + ".lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


def ensure_generated(path, argv):
    """Runs ARGV -o PART and renames PART to PATH: a file under its final
    name is always complete."""
    if path.exists():
        return
    part = path.with_name(path.name + ".part")
    note(f"generating {path}")
    t0 = time.perf_counter()
    subprocess.run([*argv, "-q", "-o", str(part)], check=True)
    os.replace(part, path)
    note(f"generated {path.stat().st_size:,} bytes in {time.perf_counter() - t0:.0f} s")


def ensure_twin(source, path, old, new):
    """The same file with its declaration rewritten from OLD to NEW; the
    body is pure ASCII, so nothing else differs."""
    with open(source, "rb") as src:
        declaration = src.readline()
        twin_declaration = declaration.replace(old, new)
        if twin_declaration == declaration:
            fail(f"{source} does not start with a declaration of {old.decode()}")
        if path.exists() and path.stat().st_size == (
                source.stat().st_size - len(declaration) + len(twin_declaration)):
            return
        note(f"writing {path}")
        part = path.with_name(path.name + ".part")
        with open(part, "wb") as dst:
            dst.write(twin_declaration)
            shutil.copyfileobj(src, dst, 1 << 24)
        os.replace(part, path)


def ensure_dtd(cache, argv):
    """dblp.dtd beside the corpora: xmllint needs it to resolve the character
    entities. Replaced only when different, so a concurrent run's xmllint
    never reads a half-written one."""
    dtd = cache / "dblp.dtd"
    with tempfile.TemporaryDirectory(dir=cache) as tmp:
        fresh = Path(tmp) / "dblp.dtd"
        subprocess.run([*argv, str(fresh)], check=True, stdout=subprocess.DEVNULL)
        if not dtd.exists() or dtd.read_bytes() != fresh.read_bytes():
            os.replace(fresh, dtd)


def our_corpus(cache, mb, author):
    """A corpus of bench/gen_corpus.py, declared ISO-8859-1 as the dump is,
    and its UTF-8 twin."""
    gen = [sys.executable, str(GENERATOR)]
    stem = f"corpus-{generator_version()}-{size_name(mb)}-s{SEED}"
    xml = cache / f"{stem}-latin1.xml"
    twin = cache / f"{stem}-utf8.xml"
    with locked(cache, xml.name):
        ensure_generated(xml, [*gen, "--mb", f"{mb:g}", "--seed", str(SEED)])
        ensure_twin(xml, twin, b'encoding="ISO-8859-1"', b'encoding="UTF-8"')
    with locked(cache, "dblp.dtd"):
        ensure_dtd(cache, [*gen, "--write-dtd"])
    if author is None:
        author = subprocess.run([*gen, "--seed", str(SEED), "--top"], check=True,
                                stdout=subprocess.PIPE).stdout.decode("utf-8").strip()
    return Corpus(f"{mb:g} MB", xml, twin, author,
                  f"bench/gen_corpus.py --mb {mb:g} --seed {SEED}")


def gen_dblp_corpus(cache, mb, tool, author):
    """A corpus of the generator gen-dblp (not part of this repository),
    declared ISO-8859-1, and its UTF-8 twin; files dblp-<size>-latin1.xml in
    the cache. Its records pair more authors, so its index is larger for the
    same XML (0.88 x the XML, against 0.67 x for gen_corpus.py's)."""
    gen = [sys.executable, str(tool), "--mb", f"{mb:g}", "--seed", str(SEED), "--jobs", "1"]
    xml = cache / f"dblp-{size_name(mb)}-latin1.xml"
    twin = cache / f"dblp-{size_name(mb)}-utf8.xml"
    with locked(cache, xml.name):
        ensure_generated(xml, gen)
        ensure_twin(xml, twin, b'encoding="ISO-8859-1"', b'encoding="UTF-8"')
    with locked(cache, "dblp.dtd"):
        ensure_dtd(cache, [*gen, "--top", "1", "--write-dtd"])
    if author is None:
        author = subprocess.run([*gen, "--top", "1"], check=True,
                                stdout=subprocess.PIPE).stdout.decode("utf-8").strip()
    return Corpus(f"{mb:g} MB (gen-dblp)", xml, twin, author, f"gen-dblp --mb {mb:g} --seed {SEED}")


AUTHOR_LINE = re.compile(rb"<author[^>]*>([^<]*)</author>")
RECORD_START = re.compile(rb"^<(article|inproceedings)[ >]")
RECORD_END = re.compile(rb"</(article|inproceedings)>")


def most_prolific(path):
    """The author of the most article and inproceedings records of a file
    written as the dump is (one element per line), decoded as the program
    decodes it. One pass over the file: about a minute for the dump."""
    note(f"finding the most prolific author of {path} (give --author to skip this)")
    counts = collections.Counter()
    counting = False
    with open(path, "rb") as f:
        for line in f:
            if RECORD_START.match(line):
                counting = True
            if counting:
                for m in AUTHOR_LINE.finditer(line):
                    counts[m.group(1)] += 1
            if RECORD_END.search(line):
                counting = False
    if not counts:
        fail(f"{path} has no author in an article or inproceedings record")
    name = counts.most_common(1)[0][0].decode("latin-1")
    return html.unescape(html.unescape(name))


def given_corpus(path, author):
    path = path.resolve()
    if not path.is_file():
        fail(f"--xml {path}: no such file (a .gz dump must be unpacked first)")
    with open(path, "rb") as f:
        if f.read(2) == b"\x1f\x8b":
            fail(f"--xml {path} is compressed: unpack it first (gzip -dk)")
    if not (path.parent / "dblp.dtd").exists():
        note(f"no dblp.dtd beside {path}: the xmllint row will fail "
             f"(download it from https://dblp.org/xml/)")
    return Corpus(path.name, path, None, author or most_prolific(path), "given with --xml")


# ---------------------------------------------------------------------------
# Building corvane

def git(*args, cwd=REPO):
    return subprocess.run(["git", *args], cwd=cwd, check=True, stdout=subprocess.PIPE,
                          text=True).stdout.strip()


def describe_source(src):
    try:
        rev = git("rev-parse", "--short", "HEAD", cwd=src)
        dirty = git("status", "--porcelain", "--untracked-files=no", cwd=src)
    except (subprocess.CalledProcessError, FileNotFoundError):
        return "unknown revision"
    return rev + (" + uncommitted changes" if dirty else "")


def build(src, build_dir, inflater="auto"):
    note(f"building corvane (Release) from {src} in {build_dir}")
    for cmd in (["cmake", "-S", str(src), "-B", str(build_dir), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DCORVANE_TESTS=OFF", f"-DCORVANE_INFLATER={inflater}"],
                ["cmake", "--build", str(build_dir), "--target", "corvane"]):
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            sys.stderr.write(r.stdout)
            fail(f"build failed: {' '.join(cmd)}")
    return build_dir / "cli" / "corvane"


def build_baseline(rev, tmp):
    """Builds REV in a temporary git worktree, so the checkout others work
    in is never touched; the worktree is removed once the build is done."""
    src = tmp / "baseline-src"
    git("worktree", "add", "--detach", "--quiet", str(src), rev)
    try:
        binary = build(src, tmp / "baseline-build")
        kept = tmp / "baseline-corvane"
        shutil.copy2(binary, kept)
    finally:
        git("worktree", "remove", "--force", str(src))
        shutil.rmtree(tmp / "baseline-build", ignore_errors=True)
    return kept


def have_gnu_time():
    if os.access(GNU_TIME, os.X_OK):
        return True
    # Python cannot measure a child's peak RSS itself: a child forked from
    # this process keeps its high-water mark through exec, so the figure
    # would include the Python interpreter. GNU time forks from a tiny process.
    if os.geteuid() == 0 and shutil.which("apt-get"):
        note("installing Debian package 'time' for peak RSS measurement")
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if os.access(GNU_TIME, os.X_OK):
        return True
    note(f"{GNU_TIME} (GNU time, Debian package 'time') is missing: no peak RSS column")
    return False


# ---------------------------------------------------------------------------
# Running and timing

class Run:
    def __init__(self, wall, rss_kb, user, system, status, stdout, stderr, load):
        self.wall, self.rss_kb, self.user, self.system = wall, rss_kb, user, system
        self.cpu = user + system
        self.status, self.stdout, self.stderr, self.load = status, stdout, stderr, load


class Runner:
    def __init__(self, scratch, gnu_time):
        self.scratch, self.gnu_time = scratch, gnu_time

    def once(self, argv, env=None, capture=False):
        stats = self.scratch / "time.txt"
        load = load_average()
        prefix = [GNU_TIME, "-f", "%M %U %S", "-o", str(stats)] if self.gnu_time else []
        full_env = dict(os.environ, **env) if env else None
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        p = subprocess.run([*prefix, *argv], env=full_env,
                           stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
        wall = time.perf_counter() - t0
        if self.gnu_time:
            # A failing command gets a "Command exited with ..." line first.
            rss_kb, user, system = stats.read_text().split("\n")[-2].split()
            rss, user, system = int(rss_kb), float(user), float(system)
        else:
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            rss = None
            user = after.ru_utime - before.ru_utime
            system = after.ru_stime - before.ru_stime
        return Run(wall, rss, user, system, p.returncode, p.stdout,
                   p.stderr.decode("utf-8", "replace"), load)


class Timing:
    def __init__(self, label, argv, env, nbytes, runs, failure=None):
        self.label, self.argv, self.env, self.nbytes, self.runs = label, argv, env, nbytes, runs
        self.failure = failure

    @property
    def best(self):
        return min(r.wall for r in self.runs)

    @property
    def median(self):
        return statistics.median(r.wall for r in self.runs)

    @property
    def rss_mb(self):
        if any(r.rss_kb is None for r in self.runs):
            return None
        return max(r.rss_kb for r in self.runs) * 1024 / 1e6

    @property
    def cpu(self):
        return min(r.cpu for r in self.runs)

    @property
    def user(self):
        return statistics.median(r.user for r in self.runs)

    @property
    def system(self):
        return statistics.median(r.system for r in self.runs)


def time_command(runner, label, argv, nbytes, runs, env=None, before=None, clean_stderr=False):
    """One warm-up, then RUNS timed runs. Each run must exit 0 (and, with
    CLEAN_STDERR, print nothing on standard error); otherwise the row is
    marked failed rather than quoted."""
    shown = " ".join(f"{k}={v}" for k, v in (env or {}).items())
    note(f"timing {label}: {(shown + ' ') if shown else ''}{shlex.join(argv)}")
    done = []
    for i in range(runs + 1):
        if before:
            before()
        r = runner.once(argv, env)
        if r.status != 0 or (clean_stderr and r.stderr):
            why = f"exit {r.status}" + (f": {r.stderr.strip().splitlines()[0]}" if r.stderr.strip() else "")
            note(f"{label} failed ({why})")
            return Timing(label, argv, env, nbytes, done, failure=why)
        if i > 0:
            done.append(r)
    return Timing(label, argv, env, nbytes, done)


def report_lines(output):
    lines = output.decode("utf-8", "replace").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return (lines[0] if lines else ""), lines[1:]


def check_same(what_a, out_a, what_b, out_b):
    """The count line and the set of co-author lines must agree; the order
    of a bibliography query's lines is not specified."""
    count_a, names_a = report_lines(out_a)
    count_b, names_b = report_lines(out_b)
    set_a, set_b = set(names_a), set(names_b)
    if count_a == count_b and set_a == set_b:
        return count_a
    note(f"MISMATCH between {what_a} and {what_b}")
    if count_a != count_b:
        note(f"  count line: {count_a!r} vs {count_b!r}")
    for name in sorted(set_a - set_b)[:10]:
        note(f"  only from {what_a}: {name!r}")
    for name in sorted(set_b - set_a)[:10]:
        note(f"  only from {what_b}: {name!r}")
    fail("aborting: the answers differ, timing them would be meaningless")


def checked_output(runner, label, argv, env=None):
    r = runner.once(argv, env, capture=True)
    if r.status != 0:
        fail(f"{label} failed with exit {r.status}: {' '.join(argv)}\n{r.stderr}")
    if r.stderr:
        note(f"{label} wrote to standard error: {r.stderr.strip()}")
    return r.stdout


# ---------------------------------------------------------------------------
# The compressed corpus: read directly, against the decompressors alone
# and the pipe a user would build

def ensure_compressed(cache, xml):
    """XML compressed with gzip -6, once, in the cache beside the corpora."""
    inside = cache in xml.parents
    gz = cache / (xml.name + ".gz" if inside else f"given-{xml.name}-{xml.stat().st_size}.gz")
    with locked(cache, gz.name):
        if not gz.exists():
            note(f"compressing {xml} into {gz} (gzip -6)")
            part = gz.with_name(gz.name + ".part")
            with open(part, "wb") as out:
                subprocess.run(["gzip", "-6", "-c", str(xml)], stdout=out, check=True)
            os.replace(part, gz)
    return gz


def inflater_of(build_dir):
    """The inflater a build of ours uses, from its CMake cache."""
    cache = build_dir / "CMakeCache.txt"
    if cache.exists():
        m = re.search(r"^CORVANE_INFLATER_IN_USE:INTERNAL=(\w+)$", cache.read_text(), re.M)
        if m:
            return m.group(1)
    return None


def measure_compressed(corpus, corvane, inflater, runs, runner, tmp, t, bib_out, index):
    """Rows of the compressed corpus, after its answers are checked against
    the plain file's: the query's report and the index file's bytes. Gives
    the timings and the ratio rows, judged for the build's inflater."""
    gz, author = corpus.gz, corpus.author
    xml_size = corpus.xml.stat().st_size
    query = [str(corvane), "-name", author, str(gz)]
    check_same("bibliography query", bib_out, ".gz query", checked_output(runner, ".gz query", query))
    gz_index = tmp / "gz-index"
    checked_output(runner, ".gz index build", [str(corvane), "-out", str(gz_index), str(gz)])
    if not filecmp.cmp(gz_index, index, shallow=False):
        fail("the index built from the .gz differs from the one built from the XML")
    gz_index.unlink()
    settle_in_page_cache(gz)

    def fresh_build_target():
        gz_index.unlink(missing_ok=True)

    # Throughputs count the bytes of XML, not of the compressed file.
    g = {}
    g["gzip"] = time_command(runner, "gzip -dc GZ (decompression alone)", ["gzip", "-dc", str(gz)],
                             xml_size, runs)
    if shutil.which("igzip"):
        g["igzip"] = time_command(runner, "igzip -dc GZ (decompression alone)",
                                  ["igzip", "-dc", str(gz)], xml_size, runs)
    else:
        note("igzip not found (Debian isal); its row is skipped")
    g["gz_query"] = time_command(runner, ".gz query", query, xml_size, runs)
    g["gz_build"] = time_command(runner, ".gz index build", [str(corvane), "-out", str(gz_index), str(gz)],
                                 xml_size, runs, before=fresh_build_target)
    gz_index.unlink(missing_ok=True)
    g["pipe_query"] = time_command(
        runner, "query of <(gzip -dc GZ)",
        ["bash", "-c", 'exec "$0" -name "$1" <(gzip -dc "$2")', str(corvane), author, str(gz)],
        xml_size, runs)
    for timing in g.values():
        if timing.failure:
            fail(f"{timing.label} failed ({timing.failure}); no report")

    rows = []

    def row(desc, f, target=None, sign=None):
        best, median = f(lambda x: x.best), f(lambda x: x.median)
        if target is None:
            rows.append((desc, best, median, "", None))
        else:
            met = best <= target if sign == "<=" else best >= target
            rows.append((desc, best, median, f"{sign} {target:g}", met))

    q, b, pipe = g["gz_query"], g["gz_build"], g["pipe_query"]
    isal, zlib = inflater == "isal", inflater == "zlib"
    row(".gz query MB/s of XML", lambda w: q.nbytes / 1e6 / w(q))
    if q.rss_mb is not None:
        rows.append((".gz query peak RSS MB", q.rss_mb, None, f"< {TARGET_QUERY_RSS_MB:g}",
                     q.rss_mb < TARGET_QUERY_RSS_MB))
    if "igzip" in g:
        ig = g["igzip"]
        row(".gz query time / igzip -dc time", lambda w: w(q) / w(ig),
            TARGET_GZ_QUERY_VS_IGZIP if isal else None, "<=")
        row("(.gz build time - build time) / igzip -dc time", lambda w: (w(b) - w(t["build"])) / w(ig),
            TARGET_GZ_BUILD_EXTRA_VS_IGZIP if isal else None, "<=")
    row("<(gzip -dc) query time / .gz query time", lambda w: w(pipe) / w(q),
        TARGET_PIPE_VS_GZ_QUERY if isal else None, ">=")
    row(".gz query time / gzip -dc time", lambda w: w(q) / w(g["gzip"]),
        TARGET_ZLIB_GZ_QUERY_VS_GZIP if zlib else None, "<=")
    return g, rows


# ---------------------------------------------------------------------------
# Measuring one corpus

class Measured:
    def __init__(self, corpus, count_line, index_size, built_size, timings, rows):
        self.corpus, self.count_line, self.index_size = corpus, count_line, index_size
        self.built_size, self.timings, self.rows = built_size, timings, rows


def settle_in_page_cache(path):
    """Drops PATH from the page cache and reads it back once, front to back.

    How a file's pages sit in the cache depends on how they got there: pages
    a writer left behind can cost the kernel several times more to copy out
    than the large pages a sequential read brings in (on the development
    machine, 0.17 against 0.06 s of system time per GB). Settling every file
    the same way first makes runs comparable whatever the file's history,
    and is the state of a dump that has been read once.
    """
    if not hasattr(os, "posix_fadvise"):
        return
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)  # pages not yet written back cannot be dropped
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        while os.read(fd, 1 << 20):
            pass
    finally:
        os.close(fd)


def measure(corpus, corvane, baseline, baseline_rev, runs, runner, tmp, inflater):
    xml, twin, author = corpus.xml, corpus.twin, corpus.author
    xml_size = xml.stat().st_size
    index = tmp / "index"
    base_index = tmp / "baseline-index"
    build_out = tmp / "index-timed"

    # Correctness first: the index written here is also the one the index
    # query and cat of the index read.
    note(f"{corpus.label}: checking answers for {author!r}")
    query = [str(corvane), "-name", author, str(xml)]
    bib_out = checked_output(runner, "bibliography query", query)
    checked_output(runner, "index build", [str(corvane), "-out", str(index), str(xml)])
    idx_out = checked_output(runner, "index query", [str(corvane), "-name", author, "-in", str(index)])
    count_line = check_same("bibliography query", bib_out, "index query", idx_out)
    out = checked_output(runner, "bibliography query, one thread", query, ONE_THREAD)
    check_same("bibliography query", bib_out, "bibliography query, one thread", out)
    if twin:
        out = checked_output(runner, "bibliography query, UTF-8 declared",
                             [str(corvane), "-name", author, str(twin)])
        check_same("bibliography query", bib_out, "bibliography query, UTF-8 declared", out)
    index_size = index.stat().st_size
    for path in (xml, twin, index):
        if path:
            settle_in_page_cache(path)
    if baseline:
        out = checked_output(runner, "baseline bibliography query", [str(baseline), "-name", author, str(xml)])
        check_same("bibliography query", bib_out, f"baseline {baseline_rev}", out)
        checked_output(runner, "baseline index build", [str(baseline), "-out", str(base_index), str(xml)])
        settle_in_page_cache(base_index)
        out = checked_output(runner, "baseline index query",
                             [str(baseline), "-name", author, "-in", str(base_index)])
        check_same("index query", idx_out, f"baseline {baseline_rev} index query", out)

    def fresh_build_target():
        # Truncating the previous run's file would be timed too; removing it is not.
        build_out.unlink(missing_ok=True)

    n = runs
    t = {}
    t["cat_xml"] = time_command(runner, "cat XML (I/O floor)", ["cat", str(xml)], xml_size, n)
    t["wc_xml"] = time_command(runner, "wc -l XML (line count)", ["wc", "-l", str(xml)], xml_size, n)
    if shutil.which("xmllint"):
        t["xmllint"] = time_command(
            runner, "xmllint --stream XML (tokenizer)",
            ["xmllint", "--stream", "--noout", "--nonet", "--loaddtd", str(xml)],
            xml_size, n, clean_stderr=True)
    else:
        note("xmllint not found (Debian libxml2-utils); its row is skipped")
    t["query"] = time_command(runner, "bibliography query", query, xml_size, n)
    t["query_one"] = time_command(runner, "bibliography query, CORVANE_THREADS=1", query, xml_size, n,
                                  env=ONE_THREAD)
    if twin:
        t["query_utf8"] = time_command(runner, "bibliography query, UTF-8 declared",
                                       [str(corvane), "-name", author, str(twin)],
                                       twin.stat().st_size, n)
    t["build"] = time_command(runner, "index build", [str(corvane), "-out", str(build_out), str(xml)],
                              xml_size, n, before=fresh_build_target)
    built_size = build_out.stat().st_size if build_out.exists() else None
    build_out.unlink(missing_ok=True)
    t["cat_idx"] = time_command(runner, "cat IDX (I/O floor)", ["cat", str(index)], index_size, n)
    t["idx_query"] = time_command(runner, "index query", [str(corvane), "-name", author, "-in", str(index)],
                                  index_size, n)
    if baseline:
        t["b_query"] = time_command(runner, f"bibliography query @{baseline_rev}",
                                    [str(baseline), "-name", author, str(xml)], xml_size, n)
        t["b_build"] = time_command(runner, f"index build @{baseline_rev}",
                                    [str(baseline), "-out", str(build_out), str(xml)],
                                    xml_size, n, before=fresh_build_target)
        build_out.unlink(missing_ok=True)
        t["b_idx_query"] = time_command(runner, f"index query @{baseline_rev}",
                                        [str(baseline), "-name", author, "-in", str(base_index)],
                                        base_index.stat().st_size, n)
        base_index.unlink(missing_ok=True)
    for key in ("query", "build", "idx_query", "cat_xml", "cat_idx"):
        if t[key].failure:
            fail(f"{t[key].label} failed ({t[key].failure}); no report")
    gz_timings, gz_rows = measure_compressed(corpus, corvane, inflater, n, runner, tmp, t, bib_out, index)
    index.unlink(missing_ok=True)
    rows = ratio_rows(t, index_size, baseline_rev) + gz_rows
    t.update(gz_timings)
    return Measured(corpus, count_line, index_size, built_size, t, rows)


def ratio_rows(t, index_size, baseline_rev):
    """(description, value from best times, value from medians or None,
    target text or '', met or None)."""
    q, b, iq = t["query"], t["build"], t["idx_query"]

    def both(f):
        return f(lambda x: x.best), f(lambda x: x.median)

    rows = []

    # A row judged against a target, on its first value (the best times).
    def judged(desc, values, sign, target, met):
        rows.append((desc, *values, f"{sign} {target:g}", met(values[0], target)))

    def at_least(desc, values, target):
        judged(desc, values, ">=", target, lambda v, t: v >= t)

    def at_most(desc, values, target):
        judged(desc, values, "<=", target, lambda v, t: v <= t)

    def rss_vs_index(desc, timing, target):
        if timing.rss_mb is not None:
            at_most(desc, (timing.rss_mb * 1e6 / index_size, None), target)

    at_least("bibliography query MB/s", both(lambda w: q.nbytes / 1e6 / w(q)), TARGET_QUERY_MBPS)
    if q.rss_mb is not None:
        judged("bibliography query peak RSS MB", (q.rss_mb, None), "<", TARGET_QUERY_RSS_MB,
               lambda v, t: v < t)
    rows.append(("bibliography query vs cat (cat time / corvane time)",
                 *both(lambda w: w(t["cat_xml"]) / w(q)), "", None))
    if not t["wc_xml"].failure:
        at_least("bibliography query vs wc -l (wc time / corvane time)",
                 both(lambda w: w(t["wc_xml"]) / w(q)), TARGET_QUERY_VS_WC)
    xl = t.get("xmllint")
    if xl and not xl.failure:
        at_least("bibliography query vs xmllint (xmllint time / corvane time)",
                 both(lambda w: w(xl) / w(q)), TARGET_QUERY_VS_XMLLINT)
    else:
        rows.append(("bibliography query vs xmllint: xmllint " +
                     ("failed" if xl else "missing"), None, None, "", None))
    one = t["query_one"]
    if not one.failure:
        at_least("CORVANE_THREADS=1 bibliography query MB/s",
                 both(lambda w: one.nbytes / 1e6 / w(one)), TARGET_ONE_THREAD_MBPS)
        rows.append(("CORVANE_THREADS=1 query time / query time",
                     *both(lambda w: w(one) / w(q)), "", None))
    utf8 = t.get("query_utf8")
    if utf8 and not utf8.failure:
        rows.append(("ISO-8859-1 query time / UTF-8 query time (cost of decoding)",
                     *both(lambda w: w(q) / w(utf8)), "", None))
    at_most("index build time / bibliography query time", both(lambda w: w(b) / w(q)),
            TARGET_BUILD_VS_QUERY)
    rss_vs_index("index build peak RSS / index size", b, TARGET_BUILD_RSS_VS_INDEX)
    at_most("index query time / cat of index time", both(lambda w: w(iq) / w(t["cat_idx"])),
            TARGET_INDEX_QUERY_VS_CAT)
    rss_vs_index("index query peak RSS / index size", iq, TARGET_INDEX_QUERY_RSS_VS_INDEX)
    if baseline_rev:
        for key, what, cur in (("b_query", "bibliography query", q), ("b_build", "index build", b),
                               ("b_idx_query", "index query", iq)):
            if not t[key].failure:
                rows.append((f"{what} vs {baseline_rev} ({baseline_rev} time / corvane time)",
                             *both(lambda w: w(t[key]) / w(cur)), "", None))
    return rows


def count_instructions(icount, corvane, corpus, tmp, bibliography=None):
    """Instructions the one-thread bibliography query executes, per byte of
    the file: repeatable where wall times are not. With BIBLIOGRAPHY (the
    compressed corpus), that query, counted on all its threads."""
    argv = [str(icount), str(corvane), "-name", corpus.author, str(bibliography or corpus.xml)]
    note(f"counting instructions: CORVANE_THREADS=1 {shlex.join(argv)}")
    t0 = time.perf_counter()
    with open(tmp / "icount.out", "wb") as out:
        p = subprocess.run(argv, env=dict(os.environ, **ONE_THREAD), stdout=out,
                           stderr=subprocess.PIPE)
    err = p.stderr.decode("utf-8", "replace")
    m = re.search(r"icount: (\d+) instructions \(([^)]*)\)", err)
    if p.returncode != 0 or not m:
        fail(f"the instruction count failed (exit {p.returncode}): {err.strip()}")
    return int(m.group(1)), m.group(2), time.perf_counter() - t0


# ---------------------------------------------------------------------------
# Report

def fmt_row(cols, widths):
    out = []
    for c, (w, align) in zip(cols, widths):
        out.append(f"{c:<{w}}" if align == "<" else f"{c:>{w}}")
    return "  ".join(out).rstrip()


def timing_table(timings):
    widths = [(max(len(t.label) for t in timings), "<"), (8, ">"), (8, ">"), (9, ">"),
              (11, ">"), (7, ">"), (6, ">"), (6, ">"), (9, ">")]
    lines = [fmt_row(["run", "best s", "median s", "MB/s", "peak RSS MB", "CPU s", "user s",
                      "sys s", "load"], widths)]
    for t in timings:
        if t.failure:
            lines.append(fmt_row([t.label, "failed", "", "", "", "", "", "", ""], widths)
                         + f"  ({t.failure})")
            continue
        loads = [r.load for r in t.runs]
        rss = "n/a" if t.rss_mb is None else f"{t.rss_mb:.1f}"
        lines.append(fmt_row([
            t.label, f"{t.best:.3f}", f"{t.median:.3f}", f"{t.nbytes / 1e6 / t.best:.1f}",
            rss, f"{t.cpu:.2f}", f"{t.user:.2f}", f"{t.system:.2f}",
            f"{min(loads):.2f}-{max(loads):.2f}"], widths))
    return lines


def ratio_text(v):
    # Small ratios (a streaming reader's RSS against a large file) keep
    # their first digits.
    return f"{v:.2f}" if v >= 0.1 else f"{v:.4f}"


def ratio_table(rows):
    widths = [(max(len(r[0]) for r in rows), "<"), (7, ">"), (8, ">"), (8, ">"), (4, "<")]
    lines = [fmt_row(["ratio", "best", "median", "target", "met"], widths)]
    for desc, best, median, target, met in rows:
        lines.append(fmt_row([
            desc, "n/a" if best is None else ratio_text(best),
            "" if median is None else ratio_text(median), target,
            "" if met is None else ("yes" if met else "NO")], widths))
    return lines


def machine_summary():
    cpu = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
        mem_kb = int(next(l for l in open("/proc/meminfo") if l.startswith("MemTotal")).split()[1])
    except (OSError, StopIteration):
        mem_kb = 0
    return (f"{os.cpu_count()} CPUs ({cpu}), {mem_kb / 1024 / 1024:.1f} GiB RAM, "
            f"Linux {platform.release()}")


def corpus_section(m):
    c = m.corpus
    size = c.xml.stat().st_size
    lines = [
        f"== corpus {c.label}: {c.xml}, {size:,} bytes ({c.origin})",
        f"author:  {c.author}  ->  {m.count_line}",
        f"index:   {m.index_size:,} bytes" + (
            "" if m.built_size in (None, m.index_size) else
            f" (WARNING: a timed build wrote {m.built_size:,} bytes)"),
        "",
        *timing_table(list(m.timings.values())),
        "",
        *ratio_table(m.rows),
    ]
    met = [r[4] for r in m.rows if r[4] is not None]
    lines.append(f"targets met: {sum(met)} of {len(met)}")
    return lines


def command_lines(measured, shown):
    """The commands of the first corpus, with the paths and the author
    replaced by the words in SHOWN, so the lines stay short."""
    shown = dict(shown)
    for m in measured:
        shown.update({str(m.corpus.xml): "XML", str(m.corpus.gz): "GZ", m.corpus.author: "A"})
        if m.corpus.twin:
            shown[str(m.corpus.twin)] = "XML-UTF8"
    timings = list(measured[0].timings.values())
    width = max(len(t.label) for t in timings)
    lines = []
    for t in timings:
        words = [shown.get(a, a) for a in t.argv]
        env = "".join(f"{k}={v} " for k, v in (t.env or {}).items())
        lines.append(f"  {t.label:<{width}}  {env}{' '.join(words)}")
    return lines


# ---------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--mb", type=float, action="append",
                    help="corpus size in MB (10^6 bytes); give it again for more corpora "
                         "(default 200 and 1000)")
    ap.add_argument("--xml", type=Path,
                    help="measure this bibliography (such as the real, unpacked dblp.xml) "
                         "instead of generated corpora")
    ap.add_argument("--runs", type=int, default=3, help="timed runs per command after one warm-up "
                                                         "(default 3)")
    ap.add_argument("--cache", type=Path, default=Path("/var/cache/corvane-bench"),
                    help="where the corpora and their DTD are kept between runs "
                         "(default /var/cache/corvane-bench)")
    ap.add_argument("--binary", type=Path, help="time this corvane binary instead of building one")
    ap.add_argument("--build-dir", type=Path,
                    help="Release build directory (default CACHE/build); must be outside the repo")
    ap.add_argument("--author", help="the author to query (default: the corpus's most prolific)")
    ap.add_argument("--inflater", choices=["auto", "isal", "zlib"], default="auto",
                    help="the library that inflates .gz input: built with it (auto: ISA-L where "
                         "found), or, with --binary, the one that binary uses; picks the .gz targets")
    ap.add_argument("--baseline", metavar="REV",
                    help="also time corvane built from git revision REV (in a temporary "
                         "worktree) as a peer")
    ap.add_argument("--icount", type=Path, metavar="PATH",
                    help="an instruction counter (PATH PROGRAM ARGS prints 'icount: N "
                         "instructions' on standard error): also report instructions per input "
                         "byte of the one-thread bibliography query on the smallest corpus")
    ap.add_argument("--gen-dblp", type=Path, metavar="PATH",
                    help="also measure corpora of the same sizes made by the generator gen-dblp "
                         "at PATH (not part of this repository), after those of bench/gen_corpus.py")
    ap.add_argument("--save", action="store_true",
                    help="write the report to bench/results/<date>-<host>.txt")
    a = ap.parse_args()
    if a.runs < 1:
        ap.error("--runs must be 1 or more")
    sizes = [int(mb) if mb == int(mb) else mb for mb in (a.mb or DEFAULT_SIZES)]
    if any(mb <= 0 for mb in sizes):
        ap.error("--mb must be positive")
    if a.xml and a.mb:
        ap.error("give --xml or --mb, not both")
    if a.xml and a.gen_dblp:
        ap.error("give --xml or --gen-dblp, not both")
    cache = a.cache.resolve()
    if REPO in cache.parents or cache == REPO:
        ap.error(f"--cache {cache} is inside the repository")

    gnu_time = have_gnu_time()
    cache.mkdir(parents=True, exist_ok=True)
    started = datetime.datetime.now(datetime.timezone.utc)
    t_start = time.perf_counter()

    if a.xml:
        corpora = [given_corpus(a.xml, a.author)]
    else:
        corpora = [our_corpus(cache, mb, a.author) for mb in sizes]
        if a.gen_dblp:
            corpora += [gen_dblp_corpus(cache, mb, a.gen_dblp.resolve(), a.author) for mb in sizes]

    for corpus in corpora:
        corpus.gz = ensure_compressed(cache, corpus.xml)

    if a.binary:
        corvane = a.binary.resolve()
        source = "given binary"
        inflater = None if a.inflater == "auto" else a.inflater
    else:
        build_dir = (a.build_dir or cache / "build").resolve()
        if REPO in build_dir.parents or build_dir == REPO:
            fail(f"--build-dir {build_dir} is inside the repository")
        corvane = build(REPO, build_dir, a.inflater)
        inflater = inflater_of(build_dir)
        source = f"built from {describe_source(REPO)}"
    source += f", .gz inflated by {inflater or 'an inflater not known (give --inflater)'}"

    with tempfile.TemporaryDirectory(prefix="corvane-bench-") as tmp_name:
        tmp = Path(tmp_name)
        runner = Runner(tmp, gnu_time)
        baseline = build_baseline(a.baseline, tmp) if a.baseline else None
        load_at_start = load_average()
        measured = [measure(c, corvane, baseline, a.baseline, a.runs, runner, tmp, inflater)
                    for c in corpora]
        counted = []
        if a.icount:
            # The smallest corpus of each generator (the first word of its origin),
            # plain and compressed.
            for kind in dict.fromkeys(c.origin.split()[0] for c in corpora):
                smallest = min((c for c in corpora if c.origin.split()[0] == kind),
                               key=lambda c: c.xml.stat().st_size)
                plain = count_instructions(a.icount.resolve(), corvane, smallest, tmp)
                compressed = count_instructions(a.icount.resolve(), corvane, smallest, tmp, smallest.gz)
                counted.append((smallest, *plain, compressed[0]))
        shown = {str(corvane): "corvane", str(tmp / "index"): "IDX", str(tmp / "index-timed"): "IDX",
                 str(tmp / "baseline-index"): "IDX", str(tmp / "gz-index"): "IDX"}
        if baseline:
            shown[str(baseline)] = f"corvane@{a.baseline}"

    host = socket.gethostname()
    out = [
        f"corvane benchmark, {started:%Y-%m-%d %H:%M} UTC, host {host}",
        f"machine: {machine_summary()}",
        f"corvane: {corvane} ({source})",
        f"method:  1 warm-up + {a.runs} timed runs each, files in the page cache (each dropped and",
        "         read back once first); wall time;",
        "         peak RSS (highest over runs), CPU s (user+sys, lowest over runs), user s and",
        "         sys s (medians over runs) from GNU time;",
        "         MB = 10^6 bytes; load = 1-min load average before each timed run "
        f"({load_at_start:.2f} at start)",
    ]
    for m in measured:
        out += ["", *corpus_section(m)]
    for corpus, count, arch, seconds, count_gz in counted:
        size = corpus.xml.stat().st_size
        out += ["", f"instructions ({a.icount.name}, {arch}, {seconds:.0f} s under emulation):",
                f"  CORVANE_THREADS=1 corvane -name A XML on the {corpus.label} corpus: "
                f"{count:,} instructions, {count / size:.2f} per input byte "
                f"(target <= {TARGET_INSTRUCTIONS_PER_BYTE:g} for x86-64)",
                f"  CORVANE_THREADS=1 corvane -name A GZ (the same, gzip -6; all threads): "
                f"{count_gz:,} instructions, {count_gz / size:.2f} per byte of XML"]
    out += [
        "",
        "best, median: from the best and the median wall times; RSS ratios use the highest peak;",
        "targets are judged on the best times.",
        "",
        "commands (XML = corpus, declared ISO-8859-1; XML-UTF8 = the same declared UTF-8;",
        "          GZ = XML compressed with gzip -6;",
        "          IDX = index file; A = author; standard output to /dev/null):",
        *command_lines(measured, shown),
        f"total time of this run: {time.perf_counter() - t_start:.0f} s",
    ]
    report = "\n".join(out) + "\n"
    sys.stdout.write(report)
    if a.save:
        results = REPO / "bench" / "results"
        results.mkdir(exist_ok=True)
        base = f"{started:%Y-%m-%d}-{host}"
        dest = results / f"{base}.txt"
        k = 2
        while dest.exists():  # keep earlier runs of the same day
            dest = results / f"{base}-{k}.txt"
            k += 1
        dest.write_text(report)
        note(f"saved {dest}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
