# SPDX-License-Identifier: GPL-3.0-or-later
"""checklinks.py [FILE.md...]: every relative link and picture of the Markdown
files must lead somewhere: the file (or folder) must exist, a picture must be a
file, and a #anchor into a Markdown file must name one of its headings, as
GitHub makes their anchors. Links with a scheme (https:, mailto:) are not
followed, nor anything inside code.

Without FILE arguments it checks every Markdown file git tracks in the
repository, but the fixtures of its own test (tests/docs/fixtures/). Prints one
line per broken link, FILE:LINE: TARGET: why, and exits with 1 if there is one.
"""

import functools
import os
import re
import subprocess
import sys
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = "tests/docs/fixtures/"

# [text](target "title"), ![alt](target), [text]: target, <img src="target">
INLINE = re.compile(r"(!?)\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)")
IMG = re.compile(r"<img\b[^>]*\bsrc=\"([^\"]+)\"", re.IGNORECASE)
CODE_SPAN = re.compile(r"(`+).*?\1")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path, blank_code=True):
    """(number, line) of each line outside fenced code, its code spans blanked
    unless blank_code is false."""
    fenced = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if not fenced:
                line = line.rstrip("\n")
                yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line) if blank_code else line


def slug(heading):
    """GitHub's anchor of a heading: its text without links and markup,
    lower case, punctuation dropped, spaces turned into hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


@functools.lru_cache(maxsize=None)
def anchors(path):
    """The anchors of a Markdown file's headings; a repeated heading gets -1,
    -2 and so on, as on GitHub."""
    seen = {}
    found = set()
    for _, line in prose_lines(path, blank_code=False):
        m = HEADING.match(line)
        if not m:
            continue
        base = slug(m.group(1))
        n = seen.get(base, 0)
        seen[base] = n + 1
        found.add(base if n == 0 else f"{base}-{n}")
    return found


def targets(path):
    """(line number, target, is a picture) of every link of the file."""
    for number, line in prose_lines(path):
        for m in INLINE.finditer(line):
            yield number, m.group(2), m.group(1) == "!"
        m = REFERENCE.match(line)
        if m:
            yield number, m.group(1), False
        for m in IMG.finditer(line):
            yield number, m.group(1), True


def problem(path, target, picture):
    """Why the target of a link in path leads nowhere, or None."""
    if not target or SCHEME.match(target) or target.startswith("//"):
        return None
    file_part, _, anchor = target.partition("#")
    file_part = urllib.parse.unquote(file_part)
    dest = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
    if not os.path.exists(dest):
        return "no such file"
    if picture and not os.path.isfile(dest):
        return "the picture is not a file"
    if anchor and dest.endswith(".md") and os.path.isfile(dest):
        if urllib.parse.unquote(anchor).lower() not in anchors(dest):
            return f"no heading makes the anchor #{anchor} in {os.path.relpath(dest)}"
    return None


def tracked_markdown():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--", "*.md"],
                         check=True, capture_output=True, text=True).stdout
    return [os.path.join(ROOT, p) for p in out.split("\0") if p and not p.startswith(FIXTURES)]


def main(args):
    files = args or tracked_markdown()
    broken = 0
    for path in files:
        for number, target, picture in targets(path):
            why = problem(path, target, picture)
            if why:
                print(f"{os.path.relpath(path)}:{number}: {target}: {why}")
                broken += 1
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
