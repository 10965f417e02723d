#!/usr/bin/env python3
"""End-to-end cases for the corvane program.

Each case file under cases/ holds [[case]] tables. A case runs the program
one or more times (steps) in a fresh temporary directory, with a clean
environment, and compares standard output, standard error, the exit status
and, optionally, files left behind. README.md beside this file describes
the case format.

Usage:
    run_cases.py --binary PATH [--emulator CMD] [--profile linux|macos]
                 [--gzip single|members] [--keep] [FILTER ...]

A FILTER selects the cases whose "file: name" contains it (any of several).
A case that cannot run (a missing fixture, a mistake in its table) fails
like any other and the run goes on. The run ends with one line
"N passed, N failed"; the exit status is non-zero when any case failed.

With --gzip, every file that a step reads as its bibliography is written
compressed instead (unless it is already), in one gzip member or in several (an empty one with
every optional header field first, then the document in three pieces at
different levels), and every case must still give the same output, log
lines, exit status and files: a compressed bibliography reads as the
document itself.
"""

from __future__ import annotations

import argparse
import gzip
import os
import re
import resource
import selectors
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
import zlib
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
CASES_DIR = HERE / "cases"

# Every step may take a while under an emulator; a hang is still a failure.
STEP_TIMEOUT = 300

TIME_PLACEHOLDER = b"{time}"
# The log header: local date and time, zero padded, then one space.
TIME_PATTERN = rb"(\d{4,})/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d) "
# For messages whose wording is free: any text up to the end of the line.
ANY_PLACEHOLDER = b"{any}"
ANY_PATTERN = rb"[^\n]*"

STEP_KEYS = {
    "argv", "argv0", "env", "umask", "file_size_limit", "files", "stdin", "stdout", "stdout_unordered",
    "stderr", "status", "signal", "stdout_closed", "stderr_closed",
    "stdout_close_after", "stdout_to", "stderr_to", "expect_files", "expect_listing",
}
CASE_KEYS = {"name", "profile", "steps"} | STEP_KEYS
FILE_CHECKS = {"absent", "dir", "link", "unchanged", "content", "content_one_of", "size", "mode"}


class CaseError(Exception):
    """A case file that cannot be understood: an authoring mistake."""


# --------------------------------------------------------------------------
# Byte values
#
# Wherever bytes are given (file contents, expected output), the value is
#   "plain text"                    UTF-8 bytes of the text
#   {text = "..."}                  the same
#   {hex = "0F FF 83 # comment"}    hex digits; blanks and # comments ignored
#   {esc = 'Zo\xc3\xab\n'}          text where \xNN is one raw byte and
#                                   \n \r \t \0 \\ are the usual characters
#   {repo = "examples/x.xml"}       a file of this repository
#   {text|esc = "...{i}...", repeat = N}
#                                   N copies, {i} replaced by 0 .. N-1
#   [value, value, ...]             the concatenation
# --------------------------------------------------------------------------

ESCAPES = {"n": b"\n", "r": b"\r", "t": b"\t", "0": b"\0", "\\": b"\\",
           '"': b'"', "'": b"'"}


def unescape(text: str) -> bytes:
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        if i + 1 >= len(text):
            raise CaseError(f"dangling backslash in {text!r}")
        e = text[i + 1]
        if e == "x":
            digits = text[i + 2:i + 4]
            if not re.fullmatch(r"[0-9a-fA-F]{2}", digits):
                raise CaseError(f"bad \\x escape in {text!r}")
            out.append(int(digits, 16))
            i += 4
        elif e in ESCAPES:
            out += ESCAPES[e]
            i += 2
        else:
            raise CaseError(f"unknown escape \\{e} in {text!r}")
    return bytes(out)


def unhex(text: str) -> bytes:
    digits = "".join(re.sub(r"#.*", "", line) for line in text.splitlines())
    digits = re.sub(r"\s+", "", digits)
    try:
        return bytes.fromhex(digits)
    except ValueError as err:
        raise CaseError(f"bad hex {text!r}: {err}") from None


@dataclass
class Context:
    binary: Path
    emulator: list[str]
    profile: str
    keep: bool
    gzip: str | None = None


def resolve_bytes(entry, ctx: Context) -> bytes:
    if isinstance(entry, str):
        return entry.encode()
    if isinstance(entry, list):
        return b"".join(resolve_bytes(part, ctx) for part in entry)
    if not isinstance(entry, dict):
        raise CaseError(f"not a byte value: {entry!r}")
    kinds = [k for k in ("text", "esc", "hex", "repo") if k in entry]
    extra = set(entry) - {"text", "esc", "hex", "repo", "repeat"}
    if len(kinds) != 1 or extra:
        raise CaseError(f"a byte value needs exactly one of text, esc, hex, "
                        f"repo: {entry!r}")
    kind = kinds[0]
    value = entry[kind]
    if "repeat" in entry:
        if kind not in ("text", "esc"):
            raise CaseError(f"repeat works with text or esc only: {entry!r}")
        conv = (lambda s: s.encode()) if kind == "text" else unescape
        return b"".join(conv(value.replace("{i}", str(i)))
                        for i in range(entry["repeat"]))
    if kind == "text":
        return value.encode()
    if kind == "esc":
        return unescape(value)
    if kind == "hex":
        return unhex(value)
    try:
        return (REPO / value).read_bytes()
    except OSError as err:
        raise CaseError(f"cannot read {value}: {err.strerror}") from None


def show(data: bytes) -> str:
    """Bytes for a human: UTF-8 where possible, \\xNN elsewhere."""
    return data.decode("utf-8", "backslashreplace")


# --------------------------------------------------------------------------
# Bibliographies given compressed (--gzip)
# --------------------------------------------------------------------------

def gzip_member(data: bytes, level: int, *, name: bytes = b"", comment: bytes = b"",
                extra: bytes = b"", header_crc: bool = False) -> bytes:
    """One gzip member, its header written here so that every optional
    field can be there: extra field, name, comment, header CRC."""
    flags = (0x04 if extra else 0) | (0x08 if name else 0) | (0x10 if comment else 0)
    flags |= 0x02 if header_crc else 0
    header = bytes([0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 255])
    if extra:
        header += len(extra).to_bytes(2, "little") + extra
    if name:
        header += name + b"\0"
    if comment:
        header += comment + b"\0"
    if header_crc:
        header += (zlib.crc32(header) & 0xFFFF).to_bytes(2, "little")
    deflate = zlib.compressobj(level, zlib.DEFLATED, -15)
    body = deflate.compress(data) + deflate.flush()
    trailer = zlib.crc32(data).to_bytes(4, "little") + (len(data) & 0xFFFFFFFF).to_bytes(4, "little")
    return header + body + trailer


def compress(data: bytes, how: str) -> bytes:
    if how == "single":
        return gzip.compress(data, mtime=0)
    third = len(data) // 3
    return (gzip_member(b"", 6, name=b"dblp.xml", comment=b"members", extra=b"xy\0\1", header_crc=True)
            + gzip_member(data[:third], 1) + gzip_member(data[third:2 * third], 9)
            + gzip_member(data[2 * third:], 0))


def parse_command_line(argv: list) -> tuple[dict, list] | None:
    """The flags and positional arguments, as the program parses them; None
    for a command line it refuses."""
    flags = {"name": "", "in": "", "out": ""}
    i = 0
    while i < len(argv):
        arg = argv[i]
        if not isinstance(arg, str):
            return None
        if arg in ("", "-") or not arg.startswith("-"):
            break
        i += 1
        if arg == "--":
            break
        body = arg[2:] if arg.startswith("--") else arg[1:]
        if not body or body[0] in "-=":
            return None
        if "=" in body[1:]:
            key, value = body.split("=", 1)
        elif i < len(argv):
            key, value = body, argv[i]
            i += 1
        else:
            return None
        if key not in flags or not isinstance(value, str):
            return None
        flags[key] = value
    return flags, argv[i:]


def bibliography_paths(case) -> set[str]:
    """The files some step reads as its bibliography, and never as an index;
    a link leads to the file it names too."""
    read, indexes = set(), set()
    for step in case.steps:
        parsed = parse_command_line(step.raw["argv"])
        if parsed is None:
            continue
        flags, positional = parsed
        if flags["in"]:
            indexes.add(os.path.normpath(flags["in"]))
        reads_xml = (flags["name"] and not flags["in"]) or (flags["out"] and not flags["name"])
        if reads_xml and positional and isinstance(positional[0], str):
            read.add(os.path.normpath(positional[0]))
    for entry in [*case.files, *(f for s in case.steps for f in s.raw.get("files", []))]:
        target = entry.get("symlink", entry.get("hardlink"))
        if target and os.path.normpath(entry["path"]) in read:
            read.add(os.path.normpath(os.path.join(os.path.dirname(entry["path"]), target)))
    return read - indexes


# --------------------------------------------------------------------------
# Cases
# --------------------------------------------------------------------------

@dataclass
class Step:
    raw: dict


@dataclass
class Case:
    file: str
    name: str
    profile: str | None
    files: list
    steps: list[Step] = field(default_factory=list)
    # Set when the case's table cannot be understood: it fails without running.
    error: str | None = None

    @property
    def title(self) -> str:
        return f"{self.file}: {self.name}"


def parse_case(raw: dict, file: str) -> Case:
    name = raw.get("name")
    if not name:
        raise CaseError("a case without a name")
    unknown = set(raw) - CASE_KEYS
    if unknown:
        raise CaseError(f"unknown keys {sorted(unknown)}")
    if "steps" in raw:
        outer = set(raw) - {"name", "profile", "steps", "files"}
        if outer:
            raise CaseError(f"keys {sorted(outer)} belong in the steps of a case with steps")
        steps = []
        for s in raw["steps"]:
            bad = set(s) - STEP_KEYS
            if bad:
                raise CaseError(f"unknown step keys {sorted(bad)}")
            steps.append(Step(s))
    else:
        steps = [Step({k: v for k, v in raw.items()
                       if k not in ("name", "profile", "files")})]
    for s in steps:
        if "argv" not in s.raw:
            raise CaseError("a step without argv")
        n = s.raw.get("stdout_close_after")
        if n is not None and (not isinstance(n, int) or n < 1):
            raise CaseError("stdout_close_after must be 1 or more")
        if "stdout_to" in s.raw and ({"stdout_closed", "stdout_close_after", "stdout"} & set(s.raw)):
            raise CaseError("stdout_to excludes the other stdout keys")
        if "stderr_to" in s.raw and ({"stderr_closed", "stderr"} & set(s.raw)):
            raise CaseError("stderr_to excludes the other stderr keys")
        if "signal" in s.raw and "status" in s.raw:
            raise CaseError("give status or signal, not both")
    return Case(file, name, raw.get("profile"), raw.get("files", []), steps)


def load_cases() -> list[Case]:
    """Every case of every file. A table that cannot be understood becomes a
    case that fails with the reason, so the others still run."""
    cases = []
    seen = set()
    for path in sorted(CASES_DIR.glob("*.toml")):
        try:
            with path.open("rb") as f:
                doc = tomllib.load(f)
            unknown_top = set(doc) - {"case"}
            if unknown_top:
                raise CaseError(f"unknown top-level keys {sorted(unknown_top)}")
        except (OSError, tomllib.TOMLDecodeError, CaseError) as err:
            cases.append(Case(path.stem, "(the whole file)", None, [], error=str(err)))
            continue
        for number, raw in enumerate(doc.get("case", []), 1):
            name = raw.get("name") or f"(case {number})"
            try:
                if name in seen:
                    raise CaseError("duplicate case name")
                cases.append(parse_case(raw, path.stem))
            except CaseError as err:
                cases.append(Case(path.stem, name, None, [], error=str(err)))
            seen.add(name)
    return cases


# --------------------------------------------------------------------------
# Running
# --------------------------------------------------------------------------

def make_files(entries, workdir: Path, ctx: Context, created: dict[str, bytes | None],
               compressed: set[str] = frozenset()):
    for entry in entries:
        rel = entry.get("path")
        if not rel:
            raise CaseError(f"a file without a path: {entry!r}")
        target = workdir / rel
        target.parent.mkdir(parents=True, exist_ok=True)
        if entry.get("dir"):
            target.mkdir(exist_ok=True)
            created[rel] = None
            continue
        if "symlink" in entry:
            target.symlink_to(entry["symlink"])
            created[rel] = None
            continue
        if "hardlink" in entry:
            target.hardlink_to(workdir / entry["hardlink"])
            created[rel] = None
            continue
        content = {k: v for k, v in entry.items() if k not in ("path", "mode")}
        if "content" in content:
            content = content["content"]
        data = resolve_bytes(content, ctx)
        if os.path.normpath(rel) in compressed and not data.startswith(b"\x1f\x8b"):
            data = compress(data, ctx.gzip)
        target.write_bytes(data)
        if "mode" in entry:
            target.chmod(entry["mode"])
        created[rel] = data


def dir_listing(workdir: Path) -> str:
    lines = []
    for p in sorted(workdir.rglob("*")):
        rel = p.relative_to(workdir)
        if p.is_symlink():
            lines.append(f"  {rel} -> {os.readlink(p)}")
        elif p.is_dir():
            lines.append(f"  {rel}/")
        else:
            st = p.stat()
            lines.append(f"  {rel}  {st.st_size} bytes  mode {st.st_mode & 0o7777:04o}")
    return "\n".join(lines) if lines else "  (empty)"


def set_tz(tz: str | None) -> None:
    """Makes this process's local time that of TZ (unset: the system's)."""
    if tz is None:
        os.environ.pop("TZ", None)
    else:
        os.environ["TZ"] = tz
    time.tzset()


def stamps_ok(stamps: list[tuple[int, ...]], tz: str | None,
              start: float, end: float) -> str | None:
    """Checks that each log header shows the local time of the run."""
    if not stamps:
        return None
    saved = os.environ.get("TZ")
    try:
        set_tz(tz)
        lo = int(start) - 1
        hi = int(end) + 1
        for st in stamps:
            y, mo, d, h, mi, s = st
            if not (1 <= mo <= 12 and 1 <= d <= 31 and h <= 23 and mi <= 59 and s <= 60):
                return f"log header {st} is not a valid date and time"
            when = time.mktime((y, mo, d, h, mi, s, 0, 0, -1))
            if not lo <= when <= hi:
                want = time.strftime("%Y/%m/%d %H:%M:%S", time.localtime(start))
                return (f"log header {y:04d}/{mo:02d}/{d:02d} {h:02d}:{mi:02d}:{s:02d} "
                        f"is not the local time of the run (about {want}, TZ={tz!r})")
    finally:
        set_tz(saved)
    return None


def stderr_matches(expected: bytes, got: bytes):
    """Expected stderr may hold {time} for a log header. Returns the list of
    header fields found, or None when the bytes do not match."""
    pieces = []
    for part in expected.split(TIME_PLACEHOLDER):
        pieces.append(ANY_PATTERN.join(re.escape(p) for p in part.split(ANY_PLACEHOLDER)))
    pattern = TIME_PATTERN.join(pieces)
    m = re.fullmatch(pattern, got, re.DOTALL)
    if m is None:
        return None
    groups = [int(g) for g in m.groups()]
    return [tuple(groups[i:i + 6]) for i in range(0, len(groups), 6)]


def unordered_view(data: bytes) -> bytes:
    """First line kept in place, the other lines sorted."""
    lines = data.split(b"\n")
    tail_nl = lines and lines[-1] == b""
    if tail_nl:
        lines.pop()
    if not lines:
        return data
    out = [lines[0]] + sorted(lines[1:])
    return b"\n".join(out) + (b"\n" if tail_nl else b"")


def command_for(ctx: Context, argv0: str, args: list):
    if ctx.emulator:
        if Path(ctx.emulator[0]).name.startswith("qemu"):
            return [*ctx.emulator, "-0", argv0, str(ctx.binary), *args], None
        # Without a way to set the guest's argument 0, run it through the
        # link in the work directory so the invocation name is argv0.
        return [*ctx.emulator, argv0, *args], None
    return [argv0, *args], str(ctx.binary)


def signal_name(status: int) -> str:
    if status < 0:
        try:
            return f"killed by {signal.Signals(-status).name}"
        except ValueError:
            return f"killed by signal {-status}"
    return f"exit status {status}"


def run_step(step: dict, workdir: Path, ctx: Context,
             created: dict[str, bytes | None], compressed: set[str]) -> list[str]:
    """Runs one step; returns the list of problems (empty when it passed)."""
    make_files(step.get("files", []), workdir, ctx, created, compressed)
    argv0 = step.get("argv0", "./corvane")
    args = [a if isinstance(a, str) else resolve_bytes(a, ctx) for a in step["argv"]]
    env = {k: str(v) for k, v in step.get("env", {}).items()}
    cmd, executable = command_for(ctx, argv0, args)

    closed_out = step.get("stdout_closed", False)
    close_after = step.get("stdout_close_after")
    closed_err = step.get("stderr_closed", False)

    # A stream may go to a file instead of a pipe: a regular file to look at
    # afterwards, or a device such as /dev/full that refuses every write.
    def sink(key):
        target = workdir / step[key]
        return None, os.open(target, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)

    out_r, out_w = sink("stdout_to") if "stdout_to" in step else os.pipe()
    err_r, err_w = sink("stderr_to") if "stderr_to" in step else os.pipe()
    if closed_out:
        os.close(out_r)
        out_r = None
    if closed_err:
        os.close(err_r)
        err_r = None

    # The file-size limit a shell's `ulimit -f` sets, in bytes, for the run.
    limit = step.get("file_size_limit")
    def set_limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    # Standard input is a pipe fed by a thread of its own, when the step
    # gives its bytes.
    feed = resolve_bytes(step["stdin"], ctx) if "stdin" in step else None
    in_r, in_w = os.pipe() if feed is not None else (subprocess.DEVNULL, None)

    start = time.time()
    try:
        proc = subprocess.Popen(
            cmd, executable=executable, cwd=workdir, env=env,
            stdin=in_r, stdout=out_w, stderr=err_w,
            umask=step.get("umask", -1), restore_signals=True,
            preexec_fn=set_limit if limit is not None else None)
    finally:
        os.close(out_w)
        os.close(err_w)
        if in_w is not None:
            os.close(in_r)
    if in_w is not None:
        def write_stdin():
            try:
                os.write(in_w, feed)
            except OSError:
                pass  # the program stopped reading
            finally:
                os.close(in_w)
        threading.Thread(target=write_stdin, daemon=True).start()

    out_chunks: list[bytes] = []
    err_chunks: list[bytes] = []
    sel = selectors.DefaultSelector()
    if out_r is not None:
        sel.register(out_r, selectors.EVENT_READ, out_chunks)
    if err_r is not None:
        sel.register(err_r, selectors.EVENT_READ, err_chunks)
    deadline = start + STEP_TIMEOUT
    timed_out = False
    lines_read = 0
    while sel.get_map():
        left = deadline - time.time()
        if left <= 0:
            timed_out = True
            break
        for key, _ in sel.select(timeout=left):
            fd = key.fd
            if fd == out_r and close_after is not None:
                # Read one byte at a time so nothing past the wanted lines
                # is taken from the pipe before its read end is closed.
                b = os.read(fd, 1)
                if b:
                    out_chunks.append(b)
                    if b == b"\n":
                        lines_read += 1
                if not b or lines_read >= close_after:
                    sel.unregister(fd)
                    os.close(fd)
                    out_r = -1
                continue
            data = os.read(fd, 65536)
            if data:
                key.data.append(data)
            else:
                sel.unregister(fd)
                os.close(fd)
                if fd == out_r:
                    out_r = -1
                else:
                    err_r = -1
    if not timed_out:
        try:
            proc.wait(timeout=max(deadline - time.time(), 0.1))
        except subprocess.TimeoutExpired:
            timed_out = True
    if timed_out:
        proc.kill()
    status = proc.wait()
    end = time.time()
    for fd in list(sel.get_map()):
        sel.unregister(fd)
        os.close(fd)
    sel.close()

    problems: list[str] = []
    if timed_out:
        problems.append(f"timed out after {STEP_TIMEOUT} s")

    got_out = b"".join(out_chunks)
    got_err = b"".join(err_chunks)

    want_out = resolve_bytes(step.get("stdout", ""), ctx)
    cmp_want, cmp_got = want_out, got_out
    if step.get("stdout_unordered"):
        cmp_want, cmp_got = unordered_view(want_out), unordered_view(got_out)
    if cmp_want != cmp_got:
        note = " (lines after the first compared as a sorted multiset)" \
            if step.get("stdout_unordered") else ""
        problems.append(f"stdout differs{note}\n--- expected\n{show(want_out)}"
                        f"\n--- got\n{show(got_out)}\n---")

    if not closed_err and "stderr_to" not in step:
        want_err = resolve_bytes(step.get("stderr", ""), ctx)
        stamps = stderr_matches(want_err, got_err)
        if stamps is None:
            problems.append(f"stderr differs ({{time}} stands for a log header)\n"
                            f"--- expected\n{show(want_err)}\n--- got\n{show(got_err)}\n---")
        else:
            bad = stamps_ok(stamps, env.get("TZ"), start, end)
            if bad:
                problems.append(bad)

    if "signal" in step:
        want_status = -int(getattr(signal, step["signal"]))
    else:
        want_status = step.get("status", 0)
    if status != want_status:
        problems.append(f"expected {signal_name(want_status)}, got {signal_name(status)}")

    for entry in step.get("expect_files", []):
        problems += check_file(entry, workdir, ctx, created)
    if "expect_listing" in step:
        problems += check_listing(step["expect_listing"], workdir)
    return problems


def check_listing(expected: list, workdir: Path) -> list[str]:
    """The directory holds exactly these paths (and ./corvane), hidden
    files and those in subdirectories included: nothing was left behind."""
    got = sorted(str(p.relative_to(workdir)) for p in workdir.rglob("*")
                 if p.relative_to(workdir) != Path("corvane"))
    if got != sorted(expected):
        return [f"the directory holds {got}, expected {sorted(expected)}"]
    return []


def check_file(entry: dict, workdir: Path, ctx: Context,
               created: dict[str, bytes | None]) -> list[str]:
    rel = entry.get("path")
    if not rel:
        raise CaseError(f"an expect_files entry without a path: {entry!r}")
    p = workdir / rel
    checks = set(entry) - {"path"}
    if not checks:
        raise CaseError(f"expect_files entry {rel!r} checks nothing")
    unknown = checks - FILE_CHECKS
    if unknown:
        raise CaseError(f"expect_files entry {rel!r}: unknown checks {sorted(unknown)}")
    problems = []
    if entry.get("absent"):
        if p.exists() or p.is_symlink():
            problems.append(f"file {rel} should not exist")
        return problems
    if "link" in entry and (not p.is_symlink() or os.readlink(p) != entry["link"]):
        problems.append(f"{rel} should be a symbolic link to {entry['link']}")
    if not p.exists():
        return [f"file {rel} should exist but does not"]
    if entry.get("dir"):
        if not p.is_dir():
            problems.append(f"{rel} should be a directory")
        return problems
    data = p.read_bytes()
    if entry.get("unchanged"):
        if rel not in created:
            raise CaseError(f"{rel!r} is checked unchanged but was not created by the case")
        if data != created[rel]:
            problems.append(f"file {rel} changed\n--- before\n{show(created[rel])[:2000]}"
                            f"\n--- after\n{show(data)[:2000]}\n---")
    if "content" in entry:
        want = resolve_bytes(entry["content"], ctx)
        if data != want:
            problems.append(f"file {rel} differs\n--- expected (hex)\n{want.hex(' ')}"
                            f"\n--- got (hex)\n{data.hex(' ')}\n---")
    if "content_one_of" in entry:
        wants = [resolve_bytes(w, ctx) for w in entry["content_one_of"]]
        if data not in wants:
            shown = "\n--- or\n".join(w.hex(" ") for w in wants)
            problems.append(f"file {rel} is none of the expected contents\n--- expected (hex)\n"
                            f"{shown}\n--- got (hex)\n{data.hex(' ')}\n---")
    if "size" in entry and len(data) != entry["size"]:
        problems.append(f"file {rel} has {len(data)} bytes, expected {entry['size']}")
    if "mode" in entry:
        mode = p.stat().st_mode & 0o7777
        if mode != entry["mode"]:
            problems.append(f"file {rel} has mode {mode:04o}, expected {entry['mode']:04o}")
    return problems


def run_case(case: Case, ctx: Context) -> list[str]:
    workdir = Path(tempfile.mkdtemp(prefix="corvane-case-"))
    # The program is reachable as ./corvane from the work directory, so a
    # failing step can be repeated by hand with the command shown.
    (workdir / "corvane").symlink_to(ctx.binary)
    created: dict[str, bytes | None] = {}
    report: list[str] = []
    passed = False
    compressed = bibliography_paths(case) if ctx.gzip else set()
    try:
        make_files(case.files, workdir, ctx, created, compressed)
        for n, step in enumerate(case.steps, 1):
            problems = run_step(step.raw, workdir, ctx, created, compressed)
            if problems:
                argv0 = step.raw.get("argv0", "./corvane")
                where = f"step {n} of {len(case.steps)}" if len(case.steps) > 1 else "step"
                shown = [a if isinstance(a, str) else show(resolve_bytes(a, ctx))
                         for a in step.raw["argv"]]
                report.append(f"{where}: argv: {shlex.join([argv0, *shown])}")
                report.append(f"cwd: {workdir}")
                if step.raw.get("env"):
                    report.append(f"env: {step.raw['env']}")
                report.append("directory:\n" + dir_listing(workdir))
                report += problems
                break
        passed = not report
    finally:
        # A failed case, or one that could not run, keeps its directory.
        if passed and not ctx.keep:
            shutil.rmtree(workdir, ignore_errors=True)
    return report


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True, help="the corvane program to test")
    ap.add_argument("--emulator", default="",
                    help="command prefix that runs the program (e.g. qemu-i386); may be empty")
    ap.add_argument("--profile", default="linux", choices=["linux", "macos"],
                    help="the deliverable profile the program was built for")
    ap.add_argument("--gzip", choices=["single", "members"],
                    help="write every bibliography compressed, in one gzip member or in several")
    ap.add_argument("--keep", action="store_true",
                    help="keep the work directories of passing cases too")
    ap.add_argument("--file", help="run only the cases of cases/FILE.toml")
    ap.add_argument("filters", nargs="*", help="run only cases whose 'file: name' holds one")
    opts = ap.parse_args()

    binary = Path(opts.binary).resolve()
    if not binary.is_file():
        print(f"no program at {binary}", file=sys.stderr)
        return 2
    # A CMake list of emulator words arrives joined by semicolons.
    emulator = shlex.split(opts.emulator.replace(";", " "))
    ctx = Context(binary, emulator, opts.profile, opts.keep, opts.gzip)

    cases = load_cases()
    passed = failed = selected = 0
    for case in cases:
        if opts.file and case.file != opts.file:
            continue
        if opts.filters and not any(f in case.title for f in opts.filters):
            continue
        selected += 1
        if case.profile and case.profile != opts.profile:
            continue
        # One case that cannot run is reported as failed; the others still run.
        try:
            if case.error:
                raise CaseError(case.error)
            report = run_case(case, ctx)
        except CaseError as err:
            report = [f"case error: {err}"]
        except Exception as err:
            report = [f"case could not run: {type(err).__name__}: {err}"]
        if report:
            failed += 1
            print(f"FAIL {case.title}")
            for line in report:
                print("    " + line.replace("\n", "\n    "))
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    # A selection that matches nothing is a mistake, not a pass.
    return 1 if failed or not selected else 0


if __name__ == "__main__":
    sys.exit(main())
