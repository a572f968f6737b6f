#!/usr/bin/env python3
"""Names in a source's unnamed namespace must be unique within its target.

The build compiles several sources of a target as one unit (CMake's unity build), so two
sources of one target that each keep a `kFrame` or a `localized()` of their own would clash, or
worse, one source's call could quietly pick the other's overload. The batches shift as files
come and go, so the rule holds for the whole target, not for today's batches.

Reads which sources share a unit-built target from a configured build folder (the unity
sources in its compile_commands.json) and the declarations at the top level of each source's
unnamed namespaces. Overloads meant to be found by name stand apart (PrintTo, for GoogleTest).

    scripts/check-unit-names.py BUILD_DIR
"""
import collections
import json
import pathlib
import re
import sys

IDENT = r'[A-Za-z_]\w*'
OVERLOADED_ON_PURPOSE = {'PrintTo'}


def code_only(text):
    """The text with comments, string and character literals blanked (lines kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        elif c == '#' and (i == 0 or text[i - 1] == '\n'):
            # preprocessor line (with continuations)
            j = i
            while True:
                j = text.find('\n', j)
                if j < 0 or text[j - 1] != '\\':
                    break
                j += 1
            j = n if j < 0 else j
            out.append('\n' * text.count('\n', i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def declared_name(statement):
    """The name a top-level declaration introduces and, for an alias, what it names; or None."""
    s = ' '.join(statement.split())
    s = re.sub(r'^template\s*<.*?>\s*(?=[A-Za-z_])', '', s)
    s = re.sub(r'\[\[.*?\]\]\s*', '', s)
    m = re.match(r'^(?:struct|class|union|enum(?:\s+(?:class|struct))?)\s+(' + IDENT + r')\b(?!\s*;)', s)
    if m:
        return m.group(1), None
    m = re.match(r'^using\s+(' + IDENT + r')\s*=', s)
    if m:
        return m.group(1), s[m.end():].strip()
    if re.match(r'^(using|namespace|static_assert|typedef|extern|friend)\b', s):
        return None
    if re.match(r'^[A-Z][A-Z0-9_]*\s*\(', s):
        return None  # a macro's use (TEST_F, INSTANTIATE_TEST_SUITE_P)
    # the identifier before the first '(', '=', '[' or '{' at the top level
    depth = 0
    for k, ch in enumerate(s):
        if ch == '<':
            depth += 1
        elif ch == '>' and depth:
            depth -= 1
        elif depth == 0 and ch in '(=[{;':
            m = re.search(r'(?:operator\s*\S+|(' + IDENT + r'))\s*$', s[:k])
            return (m.group(1), None) if m and m.group(1) else None
    return None


def unnamed_namespace_names(path):
    """(name, alias target or None, line) of each declaration atop the unnamed namespaces."""
    code = code_only(path.read_text(encoding='utf-8', errors='replace'))
    names = []
    depth, anon_depth, statement, line = 0, [], [], 1
    for m in re.finditer(r'[{};]|[^{};]+', code):
        tok = m.group(0)
        inside = bool(anon_depth) and depth == anon_depth[-1]
        text = ''.join(statement)
        if tok == '{':
            depth += 1
            if re.search(r'(^|[\s;}])namespace\s*$', text):
                anon_depth.append(depth)
            elif inside and (declared := declared_name(text)):
                names.append((*declared, line))
            statement = []
        elif tok == '}':
            if anon_depth and depth == anon_depth[-1]:
                anon_depth.pop()
            depth -= 1
            statement = []
        elif tok == ';':
            if inside and (declared := declared_name(text)):
                names.append((*declared, line))
            statement = []
        else:
            statement.append(tok)
            line += tok.count('\n')
    return names


def shown(path, root):
    """The path from the source tree's root when it lies inside it."""
    try:
        return path.resolve().relative_to(root)
    except ValueError:
        return path


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    try:
        commands = json.loads((build / 'compile_commands.json').read_text())
    except (OSError, ValueError):
        print(f'check-unit-names: no compile_commands.json in {build} (configure it first)',
              file=sys.stderr)
        return 2
    targets = collections.defaultdict(list)
    for command in commands:
        unit = pathlib.Path(command['file'])
        if unit.parent.name == 'Unity' and unit.parent.parent.name.endswith('.dir'):
            target = unit.parent.parent.name[:-len('.dir')]
            targets[target] += re.findall(r'#include "([^"]+)"', unit.read_text())
    root = pathlib.Path(__file__).resolve().parent.parent
    clashes = 0
    for target, sources in sorted(targets.items()):
        where = collections.defaultdict(list)
        for source in sources:
            path = pathlib.Path(source)
            for name, alias, line in unnamed_namespace_names(path):
                if name not in OVERLOADED_ON_PURPOSE:
                    where[name].append((path, alias, line))
        for name, declarations in sorted(where.items()):
            files = {path for path, _, _ in declarations}
            aliases = {alias for _, alias, _ in declarations}
            # the same alias in several sources names one thing
            if len(files) > 1 and (None in aliases or len(aliases) > 1):
                places = [f'{shown(path, root)}:{line}' for path, _, line in declarations]
                clashes += 1
                print(f'check-unit-names: {target}: "{name}" in ' + ', '.join(places))
    if clashes:
        print(f'check-unit-names: {clashes} name(s) kept by more than one source of a target; '
              'a source compiles with its neighbours, so give each its own name',
              file=sys.stderr)
        return 1
    print(f'check-unit-names: {sum(map(len, targets.values()))} sources in '
          f'{len(targets)} targets keep their own names')
    return 0


if __name__ == '__main__':
    sys.exit(main())
