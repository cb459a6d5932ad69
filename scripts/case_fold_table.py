#!/usr/bin/env python3
"""Prints the runs of base/case_fold.cpp's table: Unicode simple case folding
(CaseFolding.txt, statuses C and S) from Python's unicodedata.

A simple fold maps one code point to one. Python gives the full fold
(str.casefold); where that is longer than one code point the simple fold is
the one-code-point lower case, if any (U+1E9E to U+00DF, U+1F88 to U+1F80),
else the code point itself (U+0130, U+0149).

Consecutive code points with the same difference to their fold, one or two
apart, make one run: about two hundred runs for the whole of Unicode.

    python3 scripts/case_fold_table.py > /tmp/runs.txt
"""
import unicodedata


def simple_fold(c):
    full = c.casefold()
    if len(full) == 1:
        return full
    lower = c.lower()
    return lower if len(lower) == 1 else c


def runs():
    found = []
    for code in range(0x110000):
        c = chr(code)
        if unicodedata.category(c) == "Cn":
            continue
        fold = ord(simple_fold(c))
        if fold == code:
            continue
        delta = fold - code
        if found:
            run = found[-1]
            gap = code - run[1]
            if run[3] == delta and ((run[2] == 0 and gap in (1, 2)) or (run[2] != 0 and gap == run[2])):
                run[1] = code
                run[2] = gap
                continue
        found.append([code, code, 0, delta])
    return found


def main():
    print("// Unicode %s, %d runs." % (unicodedata.unidata_version, len(runs())))
    for first, last, step, delta in runs():
        print("    {0x%05X, 0x%05X, %d, %d}," % (first, last, step or 1, delta))


if __name__ == "__main__":
    main()
