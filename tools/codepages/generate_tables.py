#!/usr/bin/env python3
"""Writes console/model/codepage_tables.hpp: the upper half (0x80..0xFF) of
each code page the screen can show, as Unicode code points, from Python's
own codec tables. Run from anywhere; it prints nothing and rewrites the file
(pass --check to compare with the committed file instead)."""
import pathlib
import sys

PAGES = [(437, "the PC's own"), (850, "Western Europe"), (852, "Central Europe"),
         (866, "Cyrillic")]

HEAD = """\
// The upper half (0x80..0xFF) of each code page the screen can show, as
// Unicode code points: data, written by tools/codepages/generate_tables.py
// from Python's codec tables. Do not edit: run the generator.
#pragma once

#include <array>

namespace cellkit::codepage::tables {

"""


def table(page, about):
    points = [ord(bytes([b]).decode(f"cp{page}")) for b in range(0x80, 0x100)]
    lines = [f"// Code page {page}, {about}.",
             "// clang-format off",
             f"inline constexpr std::array<char32_t, 128> cp{page} = {{"]
    for row in range(0, 128, 8):
        cells = ", ".join(f"0x{p:04X}" for p in points[row:row + 8])
        lines.append(f"    /* {0x80 + row:02X} */ {cells},")
    lines += ["};", "// clang-format on", ""]
    return "\n".join(lines) + "\n"


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    target = root / "console" / "model" / "codepage_tables.hpp"
    text = HEAD + "".join(table(p, a) for p, a in PAGES) + "}  // namespace cellkit::codepage::tables\n"
    if sys.argv[1:] == ["--check"]:
        if target.read_text() != text:
            sys.exit(f"{target} differs from what {pathlib.Path(__file__).name} writes")
        return
    target.write_text(text)


if __name__ == "__main__":
    main()
