#!/usr/bin/env python3
"""clang-tidy with the checks of .clang-tidy over every source of ours; prints only findings.

Most of clang-tidy's time on one file goes to the system headers (the JSON library, the
standard library, the test framework): it parses them and runs every check over them before it
throws away what it finds there. So the sources are checked in batches: one file per batch that
includes up to eight sources compiled with the same flags, in the order of the compile commands
(for the engine and the game that is the batching of the build's own unity files). A batch's
findings in the sources it includes are reported as they would be for the file alone.

Two things a batch cannot do, and how they are still done:
- A batch whose sources do not compile together (two files with a helper of the same name) is
  split in halves until every part compiles; a single file is checked alone, as before.
- misc-unused-using-decls looks only at the main file of a run, which in a batch is the batch
  file itself: every source with a using-declaration is also checked alone for that check.

The page's own sources (engine/platform/web, app/web_main.cpp) build only with Emscripten: with
--web WEB_BUILD_DIR they are checked from that build's compile commands, each as clang itself
would compile it for the browser (em++'s own flags in place of em++, no precompiled header).

Usage: tools/lint/lint.py BUILD_DIR [--web WEB_BUILD_DIR] [--jobs N] [--filter REGEX]
Exit status 0 when nothing was found, 1 when something was (or clang-tidy failed).
"""
import argparse
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
OURS = r"^.*/(app|engine|game|tests|bench|tools|fuzz)/"
HEADERS = OURS + r".*\.h$"
HEADERS_AND_SOURCES = OURS + r".*\.(h|cpp)$"
BATCH = 8
# A using-declaration (not a using-directive, not an alias): `using a::b;`, over lines too.
USING_DECL = re.compile(r"\busing\s+(typename\s+)?[\w:]*::\s*~?\w+\s*;")
NOISE = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings|"
                   r"^Use -header-filter=|^Error while processing ")


def entry_flags(entry):
    """The compile command without its source and output: what a batch must share."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a == entry["file"] or a == "-c":
            continue
        out.append(a)
    return out


def run_tidy(db_dir, source, checks=None, header_filter=HEADERS):
    cmd = ["clang-tidy", "-quiet", "-p", str(db_dir), "--header-filter=" + header_filter, str(source)]
    if checks:
        cmd.insert(1, "--checks=" + checks)
    p = subprocess.run(cmd, capture_output=True, text=True)
    text = "\n".join(l for l in (p.stdout + p.stderr).splitlines() if not NOISE.match(l.strip()))
    return p.returncode, text.strip()


class Linter:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.count = 0

    def single(self, entry, checks=None):
        """One source alone, from the build's own compile commands."""
        return run_tidy(self.build, entry["file"], checks)

    def batch(self, entries):
        """Sources sharing flags, checked as one; split when they do not compile together."""
        if len(entries) == 1:
            return [self.single(entries[0])]
        self.count += 1
        d = self.work / f"batch{self.count}"
        d.mkdir()
        # Inside the source tree's build folder, so clang-tidy finds the project's .clang-tidy.
        main = d / "batch.cpp"
        main.write_text("".join(f'#include "{e["file"]}"\n' for e in entries))
        flags = entry_flags(entries[0])
        db = [{"directory": entries[0]["directory"], "file": str(main),
               "arguments": flags + ["-c", str(main)]}]
        (d / "compile_commands.json").write_text(json.dumps(db))
        status, text = run_tidy(d, main, header_filter=HEADERS_AND_SOURCES)
        if "clang-diagnostic-error" in text or (status != 0 and not text):
            half = len(entries) // 2
            return self.batch(entries[:half]) + self.batch(entries[half:])
        return [(status, text)]


PAGE = re.compile(r"/(engine/platform/web/[^/]*|app/web_main)\.cpp$")


def web_entries(web_build, out_dir):
    """The page's own sources from the browser build's compile commands, as clang compiles them:
    em++ replaced by clang++ and the flags em++ adds, the precompiled header left out (another
    clang made it). Written as a compile database into out_dir; returns the entries."""
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    env.pop("EM_CACHE", None)
    cflags = shlex.split(subprocess.run(["em++", "--cflags"], capture_output=True, text=True, env=env,
                                        check=True).stdout)
    em, i = [], 0
    while i < len(cflags):  # backend options mean nothing to clang-tidy
        if cflags[i] == "-mllvm":
            i += 2
            continue
        em.append(cflags[i])
        i += 1
    entries = []
    for e in json.loads((pathlib.Path(web_build) / "compile_commands.json").read_text()):
        f = str(pathlib.Path(e["directory"], e["file"]).resolve())
        if not PAGE.search(f):
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        kept, i = ["clang++"] + em, 1
        while i < len(args):
            if args[i] == "-Xclang" and i + 3 < len(args) and args[i + 1] in ("-include-pch", "-include"):
                i += 4
                continue
            if args[i] != "-Winvalid-pch":
                kept.append(args[i])
            i += 1
        entries.append({"directory": e["directory"], "file": f, "arguments": kept})
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "compile_commands.json").write_text(json.dumps(entries))
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--web", help="the browser build's folder, for the page's own sources")
    ap.add_argument("--filter", default=r"^" + re.escape(str(ROOT)) + r"/(app|engine|game|tests|bench|tools|fuzz)/")
    args = ap.parse_args()
    build = pathlib.Path(args.build).resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    wanted = re.compile(args.filter)
    seen, mine = set(), []
    for e in entries:
        f = str(pathlib.Path(e["directory"], e["file"]).resolve())
        if wanted.search(f) and f not in seen:  # each source once, however often it is listed
            seen.add(f)
            mine.append(dict(e, file=f))
    groups = {}
    for e in mine:
        groups.setdefault(tuple(entry_flags(e)), []).append(e)
    batches = [g[i:i + BATCH] for g in groups.values() for i in range(0, len(g), BATCH)]
    using = [e for e in mine if USING_DECL.search(pathlib.Path(e["file"]).read_text(errors="replace"))]
    jobs = args.jobs or min(len(os.sched_getaffinity(0)), 4)
    build.joinpath("lint-batches").mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory(dir=build / "lint-batches") as work:
        linter = Linter(build, pathlib.Path(work))
        page = []
        if args.web:
            page_linter = Linter(pathlib.Path(work) / "web", pathlib.Path(work))
            page = web_entries(args.web, page_linter.build)
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(linter.batch, batches))
            results += [[r] for r in pool.map(page_linter.single, page)] if page else []
            results += [[r] for r in pool.map(lambda e: linter.single(e, "-*,misc-unused-using-decls"), using)]
    failed = False
    printed = set()
    for parts in results:
        for status, text in parts:
            if status != 0:
                failed = True
            if text and text not in printed:
                printed.add(text)
                print(text)
    print(f"lint: {len(mine)} sources in {len(batches)} batches, {len(page)} of the page's alone, "
          f"{len(using)} with using-declarations checked "
          f"alone: {'findings above' if failed else 'nothing found'}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
