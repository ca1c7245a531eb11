#!/usr/bin/env python3
"""The lists of what no test ran, from a coverage build's counts (scripts/coverage).

Reads every object of the build that has coverage notes (.gcno, with its .gcda counts when a
program ran it; none means nothing ran it) through gcov's JSON output, adds the counts of a
source line or function up over every object that holds it (a header's inline functions are in
many), and writes per folder of the sources a list: the functions never run, and inside the
functions run, the lines never run and the branches never taken (exception edges left out).
Prints the summary table and writes it beside the lists.

Usage: coverage_lists.py GCOV BUILD-DIR SOURCE-ROOT OUTPUT-DIR
"""
import json
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

# The folders listed, in this order; a source belongs to the longest folder that holds it, and
# sources of no folder here (tests, tools, the libraries we take in) are left out.
FOLDERS = ["core", "core/ui", "core/vox", "model", "game/engine", "game/data", "game/play", "game/app",
           "editor/shared", "editor/controls", "editor/app", "editor/palette", "editor/flow", "editor/project"]


def folder_of(path):
    best = None
    for folder in FOLDERS:
        if path.startswith(folder + "/") and "/" not in path[len(folder) + 1:]:
            best = folder
    return best


def gcov_json(gcov, notes):
    """gcov's JSON document for one object (its .gcno path); counts are zero without a .gcda."""
    data = os.path.basename(notes)[:-len(".gcno")] + ".gcda"
    run = subprocess.run([gcov, "--json-format", "--stdout", "--branch-probabilities", data],
                         cwd=os.path.dirname(notes), capture_output=True, text=True)
    documents = []
    for line in run.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            documents.append(json.loads(line))
    if not documents:
        raise SystemExit("gcov read nothing of %s:\n%s" % (notes, run.stderr))
    return documents


class SourceCounts:
    """A source file's counts added up over the objects that hold it."""

    def __init__(self):
        self.lines = defaultdict(int)                       # line -> times run
        self.branches = defaultdict(lambda: defaultdict(int))  # line -> (arcs, arc) -> times taken
        self.functions = {}                                 # start line -> [name, end line, times run]
        self.owner = {}                                     # line -> start line of its function

    def add(self, record):
        starts = {}
        for function in record["functions"]:
            start = function["start_line"]
            starts[function["name"]] = start
            entry = self.functions.setdefault(start, [function["demangled_name"], function["end_line"], 0])
            entry[1] = max(entry[1], function["end_line"])
            entry[2] += function["execution_count"]
        for line in record["lines"]:
            number = line["line_number"]
            self.lines[number] += line["count"]
            if line.get("function_name") in starts:
                self.owner.setdefault(number, starts[line["function_name"]])
            arcs = [b for b in line["branches"] if not b["throw"]]
            for index, arc in enumerate(arcs):
                self.branches[number][(len(arcs), index)] += arc["count"]

    def function_at(self, line):
        """The start line of the function the line belongs to: as gcov tells, else the innermost
        function whose lines hold it (a lambda inside its function)."""
        if line in self.owner:
            return self.owner[line]
        best = None
        for start, (_, end, _) in self.functions.items():
            if start <= line <= end and (best is None or start > best):
                best = start
        return best


# The library's long spellings of its types, as written in the sources.
SHORT_NAMES = [(re.compile(r"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"), "std::string"),
               (re.compile(r", std::allocator<[^<>]*(<[^<>]*>)?[^<>]*> >"), ">"),
               (re.compile(r"\[abi:cxx11\]|\(anonymous namespace\)::"), "")]


def short_name(name):
    for pattern, short in SHORT_NAMES:
        name = pattern.sub(short, name)
    return name


def ranges(numbers):
    """1, 2, 3, 7 as "1-3, 7"."""
    parts, numbers = [], sorted(numbers)
    i = 0
    while i < len(numbers):
        j = i
        while j + 1 < len(numbers) and numbers[j + 1] == numbers[j] + 1:
            j += 1
        parts.append(str(numbers[i]) if i == j else "%d-%d" % (numbers[i], numbers[j]))
        i = j + 1
    return ", ".join(parts)


def folder_list(sources, counts_of):
    """The detailed list of one folder and its figures."""
    out = []
    figures = dict(lines=0, lines_never=0, functions=0, functions_never=0, lines_never_in_run=0,
                   branches=0, branches_never=0)
    for path in sorted(sources):
        counts = counts_of[path]
        never_run, partly_run = [], defaultdict(lambda: ([], []))
        figures["functions"] += len(counts.functions)
        for start, (name, end, times) in sorted(counts.functions.items()):
            if times == 0:
                never_run.append("    %s  %s" % (ranges(range(start, end + 1)), short_name(name)))
                figures["functions_never"] += 1
        figures["lines"] += len(counts.lines)
        for line, times in sorted(counts.lines.items()):
            function = counts.function_at(line)
            function_run = function is None or counts.functions[function][2] > 0
            if times == 0:
                figures["lines_never"] += 1
                if function_run:
                    partly_run[function][0].append(line)
                    figures["lines_never_in_run"] += 1
                continue
            arcs = counts.branches.get(line, {})
            figures["branches"] += len(arcs)
            untaken = sum(1 for taken in arcs.values() if taken == 0)
            if untaken:
                figures["branches_never"] += untaken
                partly_run[function][1].append("%d (%d of %d)" % (line, untaken, len(arcs)))
        if not never_run and not partly_run:
            continue
        out.append(path)
        if never_run:
            out.append("  functions never run (lines, name):")
            out.extend(never_run)
        if partly_run:
            out.append("  functions run, with lines never run and branches never taken (line of branches: never taken of all):")
            for function in sorted(partly_run, key=lambda f: f or 0):
                lines, branches = partly_run[function]
                name = short_name(counts.functions[function][0]) if function else "(outside any function)"
                out.append("    %s  %s (run %d times)" % (function or "-", name,
                                                          counts.functions[function][2] if function else 0))
                if lines:
                    out.append("        lines never run: " + ranges(lines))
                if branches:
                    out.append("        branches never taken: " + ", ".join(branches))
        out.append("")
    return out, figures


def main():
    gcov, build, root, output = sys.argv[1:5]
    root, build = os.path.realpath(root), os.path.realpath(build)
    notes = []
    for folder, _, files in os.walk(build):
        notes.extend(os.path.join(folder, f) for f in files if f.endswith(".gcno"))
    if not notes:
        raise SystemExit("no coverage notes (.gcno) under %s: not a coverage build" % build)
    counts_of = defaultdict(SourceCounts)
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for documents in pool.map(lambda n: gcov_json(gcov, n), notes):
            for document in documents:
                cwd = document.get("current_working_directory", build)
                for record in document["files"]:
                    path = os.path.realpath(os.path.join(cwd, record["file"]))
                    if not path.startswith(root + "/"):
                        continue
                    relative = path[len(root) + 1:]
                    if folder_of(relative):
                        counts_of[relative].add(record)

    os.makedirs(output, exist_ok=True)
    by_folder = defaultdict(list)
    for path in counts_of:
        by_folder[folder_of(path)].append(path)
    header = "%-16s %7s %10s %9s %10s %17s %9s %10s" % (
        "folder", "lines", "never run", "functions", "never run", "lines never run", "branches", "never")
    header2 = "%-16s %7s %10s %9s %10s %17s %9s %10s" % (
        "", "", "", "", "", "in functions run", "", "taken")
    table = [header, header2]
    totals = defaultdict(int)
    for folder in FOLDERS:
        lines, figures = folder_list(by_folder.get(folder, []), counts_of)
        name = folder.replace("/", "-") + ".txt"
        with open(os.path.join(output, name), "w") as f:
            f.write("What no test ran in %s/ (the coverage build's counts; lines as in the sources)\n\n" % folder)
            f.write("\n".join(lines) + "\n")
        for key, value in figures.items():
            totals[key] += value
        table.append("%-16s %7d %10d %9d %10d %17d %9d %10d" % (
            folder, figures["lines"], figures["lines_never"], figures["functions"], figures["functions_never"],
            figures["lines_never_in_run"], figures["branches"], figures["branches_never"]))
    table.append("%-16s %7d %10d %9d %10d %17d %9d %10d" % (
        "all", totals["lines"], totals["lines_never"], totals["functions"], totals["functions_never"],
        totals["lines_never_in_run"], totals["branches"], totals["branches_never"]))
    text = "\n".join(table) + "\n"
    with open(os.path.join(output, "summary.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
