#!/usr/bin/env python3
"""Times corvane's three run modes on a large synthetic bibliography, next to
two peers that bound what is possible: `cat` (reading the bytes, the I/O
floor) and `xmllint --stream` (a general-purpose XML library's tokenizer).

One command, one run; see bench/README.md. Python 3 standard library only.

    python3 bench/run.py                 # 1 GB corpus, 1 warm-up + 3 timed runs each
    python3 bench/run.py --mb 50         # quick run on a 50 MB corpus
    python3 bench/run.py --save          # also write bench/results/<date>-<host>.txt
"""

import argparse
import datetime
import fcntl
import os
import platform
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
GEN_DBLP = REPO.parent / "shared" / "tools" / "gen-dblp"
SEED = "1"
GNU_TIME = "/usr/bin/time"

# Exact sizes of corpora made with --seed 1 --utf8, keyed by --mb. A file of
# another size is taken as complete by its footer and by lying just below
# the requested size, since the generator cuts at a record boundary.
KNOWN_SIZES = {1000: 999_999_742}
FOOTER = b"</dblp>\n"
# Larger than any one record (the biggest in the 1 GB file is about 120 kB),
# so a complete file always ends within this distance of the requested size.
CUT_SLACK = 2_000_000

# Targets, in the units the report prints: MB are 10^6 bytes.
TARGET_QUERY_MBPS = 500.0
TARGET_QUERY_RSS_MB = 64.0
TARGET_BUILD_VS_QUERY = 4.0
TARGET_BUILD_RSS_VS_INDEX = 3.0
TARGET_INDEX_QUERY_VS_CAT = 4.0
TARGET_INDEX_QUERY_RSS_VS_INDEX = 1.2


def note(text):
    print(f"run.py: {text}", file=sys.stderr, flush=True)


def fail(text):
    note(text)
    sys.exit(1)


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


# ---------------------------------------------------------------------------
# Corpus

def corpus_name(mb):
    size = f"{mb / 1000:g}g" if mb >= 1000 and mb % 1000 == 0 else f"{mb:g}m"
    return f"dblp-{size}-utf8.xml"


def gen_args(mb):
    # One worker process: with several, the generator's pool shutdown
    # sometimes hangs for good once the last record is written (a worker is
    # killed while it holds the result queue's lock). The bytes are the same
    # either way, and one process costs only a few seconds per GB here.
    return [sys.executable, str(GEN_DBLP), "--mb", f"{mb:g}", "--seed", SEED, "--utf8",
            "--jobs", "1"]


def generator_running(name):
    """True while some gen-dblp process (a run of ours or someone's by hand)
    is writing a file of this name."""
    me = os.getpid()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == me:
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if any(b"gen-dblp" in a for a in args) and any(name.encode() in a for a in args):
            return True
    return False


def corpus_complete(path, mb):
    try:
        size = path.stat().st_size
    except FileNotFoundError:
        return False
    if mb in KNOWN_SIZES:
        return size == KNOWN_SIZES[mb]
    target = int(mb * 1_000_000)
    if not target - CUT_SLACK <= size <= target:
        return False
    with open(path, "rb") as f:
        f.seek(size - len(FOOTER))
        return f.read() == FOOTER


def growing(path, seconds=3.0):
    before = path.stat().st_size if path.exists() else -1
    time.sleep(seconds)
    after = path.stat().st_size if path.exists() else -1
    return after != before


def ensure_corpus(cache, mb):
    path = cache / corpus_name(mb)
    # The lock keeps two benchmark runs from generating the same file at
    # once; the process scan and the size check catch a generation started
    # by hand.
    with open(cache / (path.name + ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        waited = 0.0
        while generator_running(path.name) or (
                not corpus_complete(path, mb) and path.exists() and growing(path)):
            if waited % 60 == 0:
                size = path.stat().st_size if path.exists() else 0
                note(f"waiting for a running generation of {path} ({size / 1e6:.0f} MB so far)")
            time.sleep(5)
            waited += 5
        if corpus_complete(path, mb):
            return path
        if path.exists():
            note(f"{path} is incomplete ({path.stat().st_size} bytes); generating it again")
        part = path.with_name(path.name + ".part")
        note(f"generating {path} (about {mb / 42:.0f} s at 42 MB/s when the machine is idle)")
        t0 = time.perf_counter()
        subprocess.run(gen_args(mb) + ["-q", "-o", str(part)], check=True)
        os.replace(part, path)
        note(f"generated {path.stat().st_size} bytes in {time.perf_counter() - t0:.0f} s")
        if not corpus_complete(path, mb):
            fail(f"{path} does not look like a complete gen-dblp file")
        return path


def ensure_latin1_twin(utf8_path):
    """The corpus as the generator writes it by default and as the DBLP dump
    is: declared ISO-8859-1, the same pure-ASCII body. It is made from the
    UTF-8 corpus by rewriting the declaration, which is all that differs."""
    path = utf8_path.with_name(utf8_path.name.replace("-utf8.", "-latin1."))
    with open(utf8_path, "rb") as src:
        declaration = src.readline()
        twin_declaration = declaration.replace(b'encoding="UTF-8"', b'encoding="ISO-8859-1"')
        if twin_declaration == declaration:
            fail(f"{utf8_path} does not start with a UTF-8 declaration")
        body_size = utf8_path.stat().st_size - len(declaration)
        if path.exists() and path.stat().st_size == len(twin_declaration) + body_size:
            return path
        note(f"writing {path}")
        part = path.with_name(path.name + ".part")
        with open(part, "wb") as dst:
            dst.write(twin_declaration)
            shutil.copyfileobj(src, dst, 1 << 24)
        os.replace(part, path)
    return path


def top_author_and_dtd(cache, mb):
    """The most prolific author of the corpus; the same call writes the DTD
    that xmllint needs beside the file to resolve the character entities."""
    dtd = cache / "dblp.dtd"
    with tempfile.TemporaryDirectory(dir=cache) as tmp:
        fresh = Path(tmp) / "dblp.dtd"
        out = subprocess.run(gen_args(mb) + ["--top", "1", "--write-dtd", str(fresh)],
                             check=True, stdout=subprocess.PIPE).stdout
        # Replaced only when different, so that a concurrent run's xmllint
        # never reads a half-written DTD.
        if not dtd.exists() or dtd.read_bytes() != fresh.read_bytes():
            os.replace(fresh, dtd)
    return out.decode("utf-8").strip()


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


def build(src, build_dir):
    note(f"building corvane (Release) from {src} in {build_dir}")
    for cmd in (["cmake", "-S", str(src), "-B", str(build_dir), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DCORVANE_TESTS=OFF"],
                ["cmake", "--build", str(build_dir), "--target", "corvane"]):
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            sys.stderr.write(r.stdout)
            fail(f"build failed: {' '.join(cmd)}")
    return build_dir / "cli" / "corvane"


def ensure_gnu_time():
    if os.access(GNU_TIME, os.X_OK):
        return
    # Python cannot measure a child's peak RSS itself: a child forked from
    # this process inherits its high-water mark until exec, so the figure
    # would include the Python interpreter. GNU time forks from a tiny process.
    if os.geteuid() == 0 and shutil.which("apt-get"):
        note("installing Debian package 'time' for peak RSS measurement")
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"], check=True,
                       stdout=subprocess.DEVNULL)
    if not os.access(GNU_TIME, os.X_OK):
        fail(f"{GNU_TIME} is missing; install GNU time (Debian package 'time')")


# ---------------------------------------------------------------------------
# Running and timing

class Run:
    def __init__(self, wall, rss_kb, cpu, status, stdout, stderr, load):
        self.wall, self.rss_kb, self.cpu = wall, rss_kb, cpu
        self.status, self.stdout, self.stderr, self.load = status, stdout, stderr, load


def run_once(argv, scratch, capture=False):
    stats = scratch / "time.txt"
    load = load_average()
    t0 = time.perf_counter()
    p = subprocess.run([GNU_TIME, "-f", "%M %U %S", "-o", str(stats), *argv],
                       stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    wall = time.perf_counter() - t0
    # A failing command gets a "Command exited with ..." line first.
    rss_kb, user, system = stats.read_text().split("\n")[-2].split()
    return Run(wall, int(rss_kb), float(user) + float(system), p.returncode,
               p.stdout, p.stderr.decode("utf-8", "replace"), load)


class Timing:
    def __init__(self, label, argv, nbytes, runs, failure=None):
        self.label, self.argv, self.nbytes, self.runs = label, argv, nbytes, runs
        self.failure = failure

    @property
    def best(self):
        return min(r.wall for r in self.runs)

    @property
    def median(self):
        return statistics.median(r.wall for r in self.runs)

    @property
    def rss_mb(self):
        return max(r.rss_kb for r in self.runs) * 1024 / 1e6

    @property
    def cpu(self):
        return min(r.cpu for r in self.runs)


def time_command(label, argv, nbytes, runs, scratch, before=None, clean_stderr=False):
    """One warm-up, then RUNS timed runs. Each run must exit 0 (and, with
    CLEAN_STDERR, print nothing on standard error); otherwise the row is
    marked failed rather than quoted."""
    note(f"timing {label}: {shlex.join(argv)}")
    done = []
    for i in range(runs + 1):
        if before:
            before()
        r = run_once(argv, scratch)
        if r.status != 0 or (clean_stderr and r.stderr):
            why = f"exit {r.status}" + (f": {r.stderr.strip().splitlines()[0]}" if r.stderr.strip() else "")
            note(f"{label} failed ({why})")
            return Timing(label, argv, nbytes, done, failure=why)
        if i > 0:
            done.append(r)
    return Timing(label, argv, nbytes, done)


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


def checked_output(label, argv, scratch):
    r = run_once(argv, scratch, capture=True)
    if r.status != 0:
        fail(f"{label} failed with exit {r.status}: {' '.join(argv)}\n{r.stderr}")
    if r.stderr:
        note(f"{label} wrote to standard error: {r.stderr.strip()}")
    return r.stdout


# ---------------------------------------------------------------------------
# Report

def fmt_row(cols, widths):
    out = []
    for c, (w, align) in zip(cols, widths):
        out.append(f"{c:<{w}}" if align == "<" else f"{c:>{w}}")
    return "  ".join(out).rstrip()


def timing_table(timings):
    widths = [(max(len(t.label) for t in timings), "<"), (8, ">"), (8, ">"), (9, ">"),
              (11, ">"), (7, ">"), (9, ">")]
    lines = [fmt_row(["run", "best s", "median s", "MB/s", "peak RSS MB", "CPU s", "load"],
                     widths)]
    for t in timings:
        if t.failure:
            lines.append(fmt_row([t.label, "failed", "", "", "", "", ""], widths)
                         + f"  ({t.failure})")
            continue
        loads = [r.load for r in t.runs]
        lines.append(fmt_row([
            t.label, f"{t.best:.3f}", f"{t.median:.3f}", f"{t.nbytes / 1e6 / t.best:.1f}",
            f"{t.rss_mb:.1f}", f"{t.cpu:.2f}", f"{min(loads):.2f}-{max(loads):.2f}"], widths))
    return lines


def ratio_text(v):
    # Small ratios (a streaming reader's RSS against a large file) keep
    # their first digits.
    return f"{v:.2f}" if v >= 0.1 else f"{v:.4f}"


def ratio_table(rows):
    """ROWS: (description, value from best times, value from medians or None,
    target text or '', met or None)."""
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


# ---------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--mb", type=float, default=1000,
                    help="corpus size in MB (10^6 bytes) for gen-dblp --mb (default 1000)")
    ap.add_argument("--runs", type=int, default=3, help="timed runs per command after one warm-up "
                                                         "(default 3)")
    ap.add_argument("--cache", type=Path, default=Path("/var/cache/corvane-bench"),
                    help="where the corpus and its DTD are kept between runs "
                         "(default /var/cache/corvane-bench)")
    ap.add_argument("--binary", type=Path, help="time this corvane binary instead of building one")
    ap.add_argument("--build-dir", type=Path,
                    help="Release build directory (default CACHE/build); must be outside the repo")
    ap.add_argument("--author", help="the author to query (default: the corpus's most prolific)")
    ap.add_argument("--baseline", metavar="REV",
                    help="also time corvane built from git revision REV (in a temporary "
                         "worktree) as a peer")
    ap.add_argument("--save", action="store_true",
                    help="write the report to bench/results/<date>-<host>.txt")
    a = ap.parse_args()
    if a.runs < 1:
        ap.error("--runs must be 1 or more")
    if a.mb <= 0:
        ap.error("--mb must be positive")
    if a.mb == int(a.mb):
        a.mb = int(a.mb)

    ensure_gnu_time()
    a.cache.mkdir(parents=True, exist_ok=True)
    started = datetime.datetime.now(datetime.timezone.utc)
    t_start = time.perf_counter()

    xml = ensure_corpus(a.cache, a.mb)
    xml_size = xml.stat().st_size
    latin1 = ensure_latin1_twin(xml)
    author = a.author or top_author_and_dtd(a.cache, a.mb)
    if a.author:
        top_author_and_dtd(a.cache, a.mb)  # for the DTD

    if a.binary:
        corvane = a.binary.resolve()
        source = "given binary"
    else:
        build_dir = (a.build_dir or a.cache / "build").resolve()
        if REPO in build_dir.parents or build_dir == REPO:
            fail(f"--build-dir {build_dir} is inside the repository")
        corvane = build(REPO, build_dir)
        source = f"built from {describe_source(REPO)}"

    with tempfile.TemporaryDirectory(prefix="corvane-bench-") as tmp_name:
        tmp = Path(tmp_name)
        index = tmp / "index"
        baseline = None
        if a.baseline:
            baseline = build_baseline(a.baseline, tmp)

        # Correctness first: the index written here is also the one the
        # index query and cat of the index read.
        note(f"checking answers for {author!r}")
        bib_out = checked_output("bibliography query", [str(corvane), "-name", author, str(xml)], tmp)
        checked_output("index build", [str(corvane), "-out", str(index), str(xml)], tmp)
        idx_out = checked_output("index query", [str(corvane), "-name", author, "-in", str(index)], tmp)
        count_line = check_same("bibliography query", bib_out, "index query", idx_out)
        latin1_out = checked_output("bibliography query, ISO-8859-1 declared",
                                    [str(corvane), "-name", author, str(latin1)], tmp)
        check_same("bibliography query", bib_out, "bibliography query, ISO-8859-1 declared", latin1_out)
        index_size = index.stat().st_size
        base_index = tmp / "baseline-index"
        if baseline:
            out = checked_output("baseline bibliography query",
                                 [str(baseline), "-name", author, str(xml)], tmp)
            check_same("bibliography query", bib_out, f"baseline {a.baseline}", out)
            checked_output("baseline index build", [str(baseline), "-out", str(base_index), str(xml)], tmp)
            out = checked_output("baseline index query",
                                 [str(baseline), "-name", author, "-in", str(base_index)], tmp)
            check_same("index query", idx_out, f"baseline {a.baseline} index query", out)

        build_out = tmp / "index-timed"

        def fresh_build_target():
            # Truncating the previous run's file would be timed too; removing it is not.
            build_out.unlink(missing_ok=True)

        load_at_start = load_average()
        n = a.runs
        timings = {}
        timings["cat_xml"] = time_command("cat XML (I/O floor)", ["cat", str(xml)], xml_size, n, tmp)
        if shutil.which("xmllint"):
            timings["xmllint"] = time_command(
                "xmllint --stream XML (tokenizer)",
                ["xmllint", "--stream", "--noout", "--nonet", "--loaddtd", str(xml)],
                xml_size, n, tmp, clean_stderr=True)
        else:
            note("xmllint not found (Debian libxml2-utils); its row is skipped")
        timings["query"] = time_command("bibliography query", [str(corvane), "-name", author, str(xml)],
                                        xml_size, n, tmp)
        timings["query_latin1"] = time_command("bibliography query, ISO-8859-1",
                                               [str(corvane), "-name", author, str(latin1)],
                                               latin1.stat().st_size, n, tmp)
        timings["build"] = time_command("index build",
                                        [str(corvane), "-out", str(build_out), str(xml)],
                                        xml_size, n, tmp, before=fresh_build_target)
        built_size = build_out.stat().st_size if build_out.exists() else None
        build_out.unlink(missing_ok=True)
        timings["cat_idx"] = time_command("cat IDX (I/O floor)", ["cat", str(index)], index_size, n, tmp)
        timings["idx_query"] = time_command("index query",
                                            [str(corvane), "-name", author, "-in", str(index)],
                                            index_size, n, tmp)
        if baseline:
            timings["b_query"] = time_command(f"bibliography query @{a.baseline}",
                                              [str(baseline), "-name", author, str(xml)],
                                              xml_size, n, tmp)
            timings["b_build"] = time_command(f"index build @{a.baseline}",
                                              [str(baseline), "-out", str(build_out), str(xml)],
                                              xml_size, n, tmp, before=fresh_build_target)
            build_out.unlink(missing_ok=True)
            timings["b_idx_query"] = time_command(
                f"index query @{a.baseline}", [str(baseline), "-name", author, "-in", str(base_index)],
                base_index.stat().st_size, n, tmp)

    for key in ("query", "build", "idx_query", "cat_xml", "cat_idx"):
        if timings[key].failure:
            fail(f"{timings[key].label} failed ({timings[key].failure}); no report")

    t = timings
    q, b, iq = t["query"], t["build"], t["idx_query"]

    def both(f):
        return f(lambda x: x.best), f(lambda x: x.median)

    rows = []
    mbps = both(lambda w: q.nbytes / 1e6 / w(q))
    rows.append(("bibliography query MB/s", *mbps, f">= {TARGET_QUERY_MBPS:g}",
                 mbps[0] >= TARGET_QUERY_MBPS))
    rows.append(("bibliography query peak RSS MB", q.rss_mb, None, f"< {TARGET_QUERY_RSS_MB:g}",
                 q.rss_mb < TARGET_QUERY_RSS_MB))
    rows.append(("bibliography query vs cat (cat time / corvane time)",
                 *both(lambda w: w(t["cat_xml"]) / w(q)), "", None))
    xl = t.get("xmllint")
    if xl and not xl.failure:
        rows.append(("bibliography query vs xmllint (xmllint time / corvane time)",
                     *both(lambda w: w(xl) / w(q)), "", None))
    else:
        rows.append(("bibliography query vs xmllint: xmllint " +
                     ("failed" if xl else "missing"), None, None, "", None))
    ql = t["query_latin1"]
    if not ql.failure:
        rows.append(("ISO-8859-1 query time / UTF-8 query time (cost of decoding)",
                     *both(lambda w: w(ql) / w(q)), "", None))
    v = both(lambda w: w(b) / w(q))
    rows.append(("index build time / bibliography query time", *v,
                 f"<= {TARGET_BUILD_VS_QUERY:g}", v[0] <= TARGET_BUILD_VS_QUERY))
    v = b.rss_mb * 1e6 / index_size
    rows.append(("index build peak RSS / index size", v, None,
                 f"<= {TARGET_BUILD_RSS_VS_INDEX:g}", v <= TARGET_BUILD_RSS_VS_INDEX))
    v = both(lambda w: w(iq) / w(t["cat_idx"]))
    rows.append(("index query time / cat of index time", *v,
                 f"<= {TARGET_INDEX_QUERY_VS_CAT:g}", v[0] <= TARGET_INDEX_QUERY_VS_CAT))
    v = iq.rss_mb * 1e6 / index_size
    rows.append(("index query peak RSS / index size", v, None,
                 f"<= {TARGET_INDEX_QUERY_RSS_VS_INDEX:g}", v <= TARGET_INDEX_QUERY_RSS_VS_INDEX))
    if baseline:
        for key, what in (("b_query", "bibliography query"), ("b_build", "index build"),
                          ("b_idx_query", "index query")):
            cur = {"b_query": q, "b_build": b, "b_idx_query": iq}[key]
            if not t[key].failure:
                rows.append((f"{what} vs {a.baseline} ({a.baseline} time / corvane time)",
                             *both(lambda w: w(t[key]) / w(cur)), "", None))
    met = [r[4] for r in rows if r[4] is not None]

    host = socket.gethostname()
    # Commands are listed with placeholders, so the lines stay short.
    shown = {str(xml): "XML", str(latin1): "XML-LATIN1", str(index): "IDX", str(build_out): "IDX", author: "A",
             str(corvane): "corvane"}
    if baseline:
        shown.update({str(baseline): f"corvane@{a.baseline}", str(base_index): "IDX"})
    out = [
        f"corvane benchmark, {started:%Y-%m-%d %H:%M} UTC, host {host}",
        f"machine: {machine_summary()}",
        f"corvane: {corvane} ({source})",
        f"corpus:  {xml}, {xml_size:,} bytes "
        f"(gen-dblp --mb {a.mb:g} --seed {SEED} --utf8)",
        f"author:  {author}  ->  {count_line}",
        f"index:   {index_size:,} bytes" + (
            "" if built_size in (None, index_size) else
            f" (WARNING: a timed build wrote {built_size:,} bytes)"),
        f"method:  1 warm-up + {n} timed runs each, files in the page cache; wall time;",
        "         peak RSS (highest over runs) and CPU s (user+sys, lowest over runs) from GNU time;",
        "         MB = 10^6 bytes; load = 1-min load average before each timed run "
        f"({load_at_start:.2f} at start)",
        "",
        *timing_table(list(t.values())),
        "",
        *ratio_table(rows),
        "",
        "best, median: from the best and the median wall times; RSS ratios use the highest peak;",
        "targets are judged on the best times.",
        f"targets met: {sum(met)} of {len(met)}",
        "",
        "commands (XML = corpus, XML-LATIN1 = the same declared ISO-8859-1, IDX = index file,",
        "          A = author; standard output to /dev/null):",
        *(f"  {x.label:<{max(len(y.label) for y in t.values())}}  "
          f"{' '.join(shown.get(arg, arg) for arg in x.argv)}" for x in t.values()),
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


if __name__ == "__main__":
    sys.exit(main())
