#!/usr/bin/env python3
"""Compares <cellkit/cellkit.h> with the layers' headers, as the compiler
reads them (clang's syntax tree): every function, global, type, struct or
union member and enumeration constant of a layer has its prefixed twin in
cellkit.h (ck_name, or CK_NAME for a name in capitals) with the same type
and value, cellkit.h has nothing else, and every identifier and macro it
defines is prefixed. With --emit DIR it also writes two C files that take
the address of every function and global, one through each face, for a
program that checks that both faces name the same objects.

Usage: compare_headers.py --clang CLANG --include DIR... --layers HEADER...
                          --prefixed HEADER [--emit DIR]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile


def prefixed(name):
    """The twin's name: functions and globals are ck_ and the name (the link
    name), types and constants CK_ for names in capitals, ck_ for others."""
    return ("CK_" if name[:1].isupper() else "ck_") + name


def link_prefixed(name):
    return "ck_" + name


class Face:
    """What a face's headers declare, by kind."""

    def __init__(self):
        self.functions = {}  # name: type
        self.globals = {}  # name: type
        self.records = {}  # tag: (struct or union, [(member, type)])
        self.typedefs = {}  # name: type
        self.constants = {}  # name: value


def syntax_tree(clang, includes, headers, language):
    with tempfile.NamedTemporaryFile("w", suffix=".c" if language == "c" else ".cpp",
                                     delete=False) as f:
        for h in headers:
            f.write('#include "%s"\n' % os.path.abspath(h))
        source = f.name
    try:
        args = [clang, "-x", language, "-std=c99" if language == "c" else "-std=c++17",
                "-fsyntax-only", "-Xclang", "-ast-dump=json"]
        args += ["-I" + d for d in includes] + [source]
        out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
        return json.loads(out)
    finally:
        os.unlink(source)


def files_of(node, current):
    """The file a top-level node comes from: clang writes a file name only
    where it changes, so the walk carries the last one seen."""
    for loc in (node.get("loc", {}), node.get("range", {}).get("begin", {}),
                node.get("range", {}).get("end", {})):
        for part in (loc, loc.get("spellingLoc", {}), loc.get("expansionLoc", {})):
            if "file" in part:
                current = part["file"]
    return current


def collect(tree, wanted_files):
    """The declarations of the files in wanted_files."""
    face = Face()
    current = None
    last_value = -1
    for node in tree.get("inner", []):
        start = files_of({"loc": node.get("loc", {})}, current)
        current = files_of(node, current)
        if os.path.realpath(start or "") not in wanted_files:
            continue
        if node["kind"] == "LinkageSpecDecl":
            for inner in node.get("inner", []):
                add(face, inner)
            continue
        add(face, node)
    return face


def add(face, node):
    kind, name = node["kind"], node.get("name")
    if kind == "FunctionDecl":
        face.functions[name] = node["type"]["qualType"]
    elif kind == "VarDecl":
        face.globals[name] = node["type"]["qualType"]
    elif kind in ("RecordDecl", "CXXRecordDecl") and name and node.get("completeDefinition"):
        members = [(m["name"], m["type"]["qualType"]) for m in node.get("inner", [])
                   if m["kind"] == "FieldDecl"]
        face.records[name] = (node["tagUsed"], members)
    elif kind == "TypedefDecl":
        face.typedefs[name] = node["type"]["qualType"]
    elif kind == "EnumDecl":
        value = -1
        for c in node.get("inner", []):
            if c["kind"] != "EnumConstantDecl":
                continue
            init = c.get("inner")
            value = constant_value(init[0]) if init else value + 1
            face.constants[c["name"]] = value


def constant_value(expr):
    if "value" in expr:
        return int(expr["value"])
    for sub in expr.get("inner", []):
        v = constant_value(sub)
        if v is not None:
            return v
    return None


def renamed_type(text, names):
    """A layer's type as the prefixed face spells it."""
    return re.sub(r"\b[A-Za-z_]\w*\b", lambda m: names.get(m.group(0), m.group(0)), text)


def compare(layers, pre):
    problems = []
    type_names = {n: prefixed(n) for n in list(layers.records) + list(layers.typedefs)}

    def check(kind, ours, theirs, twin_of, same):
        expected = set()
        for name, value in ours.items():
            twin = twin_of(name)
            expected.add(twin)
            if twin not in theirs:
                problems.append("%s %s: cellkit.h has no %s" % (kind, name, twin))
            elif not same(value, theirs[twin]):
                problems.append("%s %s: cellkit.h's %s differs: %r, not %r"
                                % (kind, name, twin, theirs[twin], value))
        for twin in theirs:
            if twin not in expected:
                problems.append("%s %s: in cellkit.h, but no layer declares it" % (kind, twin))

    def same_type(ours, theirs):
        return renamed_type(ours, type_names) == theirs

    def same_record(ours, theirs):
        return ours[0] == theirs[0] and [(m, renamed_type(t, type_names)) for m, t in ours[1]] == theirs[1]

    # The console's rectangle copy is called cellkit_gettext in a program
    # that includes the layers' headers (its macro), ck_gettext in cellkit.h.
    def function_twin(name):
        return "ck_gettext" if name == "cellkit_gettext" else link_prefixed(name)

    check("function", layers.functions, pre.functions, function_twin, same_type)
    check("global", layers.globals, pre.globals, link_prefixed, same_type)
    check("type", layers.typedefs, pre.typedefs, prefixed, same_type)
    check("struct or union", layers.records, pre.records, prefixed, same_record)
    check("constant", layers.constants, pre.constants, prefixed, lambda a, b: a == b)
    names = (list(pre.functions) + list(pre.globals) + list(pre.typedefs) + list(pre.records)
             + list(pre.constants))
    for name in names:
        if not re.match(r"^(ck_|CK_)", name):
            problems.append("cellkit.h declares %s, a name without the prefix" % name)
    return problems


def macros(clang, includes, headers):
    with tempfile.NamedTemporaryFile("w", suffix=".c", delete=False) as f:
        for h in headers:
            f.write('#include "%s"\n' % os.path.abspath(h))
        source = f.name
    try:
        out = subprocess.run([clang, "-x", "c", "-std=c99", "-dM", "-E"] +
                             ["-I" + d for d in includes] + [source],
                             check=True, capture_output=True, text=True).stdout
        return {line.split()[1].split("(")[0] for line in out.splitlines()
                if line.startswith("#define ")}
    finally:
        os.unlink(source)


def emit(directory, layers):
    """Two C files: the address of every function and global through the
    layers' headers, and through cellkit.h, in the same order."""
    functions = sorted(layers.functions)
    variables = sorted(layers.globals)
    os.makedirs(directory, exist_ok=True)
    for face, header, name_of in (
            ("layers", ["cellkit/dialogs.h"], lambda n: n),
            ("prefixed", ["cellkit/cellkit.h"],
             lambda n: "ck_gettext" if n == "cellkit_gettext" else "ck_" + n)):
        lines = ["/* Generated by compare_headers.py: the address of every function and",
                 " * global of the toolkit, through %s. */" % header[0]]
        lines += ["#include <%s>" % h for h in header]
        lines.append("typedef void (*any_function)(void);")
        lines.append("const any_function %s_functions[] = {" % face)
        lines += ["    (any_function)%s," % name_of(n) for n in functions]
        lines.append("};")
        lines.append("const void* const %s_globals[] = {" % face)
        lines += ["    (const void*)&%s," % name_of(n) for n in variables]
        lines.append("};")
        lines.append("const char* const %s_names[] = {" % face)
        lines += ['    "%s",' % n for n in functions + variables]
        lines.append("};")
        lines.append("const int %s_counts[2] = {%d, %d};" % (face, len(functions), len(variables)))
        with open(os.path.join(directory, face + "_addresses.c"), "w") as f:
            f.write("\n".join(lines) + "\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--clang", required=True)
    p.add_argument("--include", nargs="+", required=True)
    p.add_argument("--layers", nargs="+", required=True)
    p.add_argument("--prefixed", required=True)
    p.add_argument("--emit")
    a = p.parse_args()
    layer_files = {os.path.realpath(h) for h in a.layers}
    pre_files = {os.path.realpath(a.prefixed)}
    problems = []
    faces = {}
    for language in ("c", "c++"):
        layers = collect(syntax_tree(a.clang, a.include, a.layers, language), layer_files)
        pre = collect(syntax_tree(a.clang, a.include, [a.prefixed], language), pre_files)
        if not layers.functions or not pre.functions:
            problems.append("%s: no functions found: the syntax tree was not read" % language)
        problems += ["%s: %s" % (language, s) for s in compare(layers, pre)]
        faces[language] = layers
        faces[language + " prefixed"] = pre
    standard = macros(a.clang, a.include, []) | macros_of_standard(a.clang)
    for m in sorted(macros(a.clang, a.include, [a.prefixed]) - standard):
        if not m.startswith("CK_"):
            problems.append("cellkit.h defines the macro %s, a name without the prefix" % m)
    if a.emit:
        emit(a.emit, faces["c"])
    if problems:
        print("\n".join(problems))
        print("%d differences between cellkit.h and the layers' headers" % len(problems))
        return 1
    f = faces["c"]
    pre = faces["c prefixed"]
    names = sorted(set(pre.functions) | set(pre.globals) | set(pre.typedefs) | set(pre.records)
                   | set(pre.constants))
    print("cellkit.h defines:\n  " + "\n  ".join(names))
    print("cellkit.h: %d functions, %d globals, %d types, %d structs and unions, %d constants, "
          "each the twin of a layer's" % (len(f.functions), len(f.globals), len(f.typedefs),
                                          len(f.records), len(f.constants)))
    return 0


def macros_of_standard(clang):
    """The macros of the standard headers that cellkit.h includes."""
    with tempfile.NamedTemporaryFile("w", suffix=".c", delete=False) as f:
        f.write("#include <stddef.h>\n#include <stdint.h>\n")
        source = f.name
    try:
        out = subprocess.run([clang, "-x", "c", "-std=c99", "-dM", "-E", source], check=True,
                             capture_output=True, text=True).stdout
        return {line.split()[1].split("(")[0] for line in out.splitlines()
                if line.startswith("#define ")}
    finally:
        os.unlink(source)


if __name__ == "__main__":
    sys.exit(main())
