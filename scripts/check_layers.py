#!/usr/bin/env python3
"""Names every #include that runs up the layers of corvane.

Each folder of the program is a layer; layers.txt at the top of the
repository lists them from the bottom up (ARCHITECTURE.md tells what each
holds). A source file may include headers
of its own folder and of the folders below it. Every include of a folder
above is printed as FILE:LINE, and the check fails. The tests, the fuzz
targets and the benchmark stand above all layers and are not checked.

    python3 scripts/check_layers.py [REPOSITORY]
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def read_layers(root: Path) -> list[str]:
    """The folders of layers.txt, bottom first; blank lines and comments skipped."""
    lines = (root / "layers.txt").read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def upward_includes(root: Path, layers: list[str]):
    rank = {layer: i for i, layer in enumerate(layers)}
    for layer in layers:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if match and rank.get(match.group(1), -1) > rank[layer]:
                    included = line.split('"')[1]
                    yield (f"{path.relative_to(root)}:{number}: includes \"{included}\": "
                           f"{match.group(1)}/ is above {layer}/")


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    layers = read_layers(root)
    found = list(upward_includes(root, layers))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} upward include(s); the layers from the bottom up: {' '.join(layers)}")
        return 1
    print("layers: no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main())
