#!/usr/bin/env python3
"""The progress line of a long read, seen through a pseudo-terminal.

The bibliography is a named pipe that this script feeds itself: the first
part of a document, then, once the line has shown up (or, where standard
error is not a terminal, once the line would have), the rest. So the run
takes as long as the script wants, without a large file, and what it waits
for is an event, not a time.

    progress_on_terminal.py --binary PATH [--emulator CMD]

Checks, for a plain and a gzip document, ending well and with an error:
on a terminal the line rewrites itself and is erased before the log line
and before the end; on a pipe standard error holds the log line alone.
"""

from __future__ import annotations

import argparse
import errno
import gzip
import os
import pty
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

# Generous, for an emulator on a busy machine; waiting ends at the event.
DEADLINE = 120
LOG_HEADER = rb"\d{4,}/\d\d/\d\d \d\d:\d\d:\d\d "
# A named pipe has no size: the line tells the bytes read and the rate.
PROGRESS = rb"\r(read \d+ MB at \d+ MB/s) *"
ERASED = rb"\r +\r"

GOOD = (b"<dblp>\n<article><author>A</author>", b"<author>B</author></article>\n</dblp>\n")
BROKEN = (b"<dblp>\n<article><author>A</author>", b"<author>B</author></article>\n<x>&nope;</x></dblp>\n")
BROKEN_LOG = b"Error while parsing xml file : XML syntax error on line 3: invalid character entity &nope;\n"


def compressed(parts: tuple[bytes, bytes]) -> tuple[bytes, bytes]:
    data = gzip.compress(b"".join(parts))
    return data[: len(data) // 2], data[len(data) // 2:]


class Collector(threading.Thread):
    """Reads a stream to its end (a terminal's end is the error EIO)."""

    def __init__(self, fd: int):
        super().__init__(daemon=True)
        self.fd = fd
        self.data = b""
        self.lock = threading.Lock()

    def run(self):
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError as err:
                if err.errno == errno.EIO:
                    break
                raise
            if not chunk:
                break
            with self.lock:
                self.data += chunk

    def seen(self) -> bytes:
        with self.lock:
            return self.data


def open_for_feeding(path: str, proc: subprocess.Popen) -> int:
    """Opens the named pipe once the program has opened it for reading."""
    deadline = time.time() + DEADLINE
    while True:
        try:
            fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            os.set_blocking(fd, True)
            return fd
        except OSError as err:
            if err.errno != errno.ENXIO or proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("the program did not open the bibliography") from err
            time.sleep(0.01)


def run(command: list[str], parts: tuple[bytes, bytes], on_terminal: bool):
    """Runs a query of a named pipe fed in two parts; returns the status,
    standard output and standard error."""
    workdir = tempfile.mkdtemp(prefix="corvane-progress-")
    try:
        bibliography = os.path.join(workdir, "dblp.xml")
        os.mkfifo(bibliography)
        if on_terminal:
            err_r, err_w = pty.openpty()
            tty.setraw(err_w)  # bytes as written: no line-feed translation
        else:
            err_r, err_w = os.pipe()
        out_r, out_w = os.pipe()
        proc = subprocess.Popen([*command, "-name", "A", bibliography], cwd=workdir, env={},
                                stdin=subprocess.DEVNULL, stdout=out_w, stderr=err_w)
        os.close(out_w)
        os.close(err_w)
        out, err = Collector(out_r), Collector(err_r)
        out.start()
        err.start()
        feed = open_for_feeding(bibliography, proc)
        os.write(feed, parts[0])
        if on_terminal:
            deadline = time.time() + DEADLINE
            while not re.search(PROGRESS, err.seen()):
                if time.time() > deadline or proc.poll() is not None:
                    raise AssertionError(f"no progress line; standard error so far: {err.seen()!r}")
                time.sleep(0.05)
        else:
            time.sleep(1.5)
        os.write(feed, parts[1])
        os.close(feed)
        status = proc.wait(timeout=DEADLINE)
        out.join(DEADLINE)
        err.join(DEADLINE)
        os.close(out_r)
        os.close(err_r)
        return status, out.data, err.data
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True)
    ap.add_argument("--emulator", default="")
    opts = ap.parse_args()
    command = [*shlex.split(opts.emulator.replace(";", " ")), os.path.abspath(opts.binary)]

    failures = 0
    for kind, prepare in (("plain", lambda parts: parts), ("gzip", compressed)):
        for name, parts, status_wanted, stdout_wanted, log in (
            ("ends well", GOOD, 0, b'"A" has 1 coauthors:\n- B\n', b""),
            ("ends with an error", BROKEN, 1, b"", BROKEN_LOG),
        ):
            for on_terminal in (True, False):
                where = "terminal" if on_terminal else "pipe"
                title = f"{kind} document that {name}, standard error a {where}"
                status, stdout, stderr = run(command, prepare(parts), on_terminal)
                lines = (PROGRESS + b"+" + ERASED) if on_terminal else b""
                want_stderr = lines + (LOG_HEADER + re.escape(log) if log else b"")
                problems = []
                if status != status_wanted:
                    problems.append(f"exit status {status}, expected {status_wanted}")
                if stdout != stdout_wanted:
                    problems.append(f"standard output {stdout!r}, expected {stdout_wanted!r}")
                if not re.fullmatch(want_stderr, stderr):
                    problems.append(f"standard error {stderr!r} does not match {want_stderr!r}")
                if problems:
                    failures += 1
                    print(f"FAIL {title}")
                    for problem in problems:
                        print("    " + problem)
                else:
                    print(f"ok   {title}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
