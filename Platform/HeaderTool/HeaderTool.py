#!/usr/bin/env python3
"""The header tool: reads the reflection markup (UCLASS, USTRUCT, UENUM, UINTERFACE, UPROPERTY,
UFUNCTION, GENERATED_BODY) of a module's headers and writes, for every header, <Stem>.generated.h
into <output>/Inc and <Stem>.gen.cpp into <output>. Files whose text is unchanged are left alone,
so an edit recompiles only what it changed. A markup mistake is printed as 'file:line: error: ...'
and the tool exits with status 1, failing the build."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from headertool.errors import MarkupError  # noqa: E402
from headertool.generator import generate  # noqa: E402
from headertool.model import Header  # noqa: E402
from headertool.parser import parse_source  # noqa: E402

# Headers that never name a markup macro are not parsed: their generated files are empty.
_MARKUP = re.compile(r'\b(UCLASS|USTRUCT|UENUM|UINTERFACE|UPROPERTY|UFUNCTION|GENERATED_BODY|DECLARE_DYNAMIC_\w+)\s*\(')


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(temporary, path)


def run(module, output, headers):
    """Generates the module's files; returns the list of errors (empty on success)."""
    errors = []
    stems = {}
    results = []
    for header_path in headers:
        stem = os.path.splitext(os.path.basename(header_path))[0]
        if stem in stems:
            errors.append(MarkupError(header_path, 1, f"two headers of module {module} are named {stem}.h (the other is {stems[stem]}): generated names would clash"))
            continue
        stems[stem] = header_path
        try:
            with open(header_path, encoding='utf-8') as f:
                source = f.read()
            if not _MARKUP.search(source):
                header = Header(header_path)
            else:
                header = parse_source(source, header_path)
            results.append((stem, generate(header, module)))
        except MarkupError as error:
            errors.append(error)
    if errors:
        return errors
    for stem, (generated_h, gen_cpp) in results:
        write_if_changed(os.path.join(output, 'Inc', stem + '.generated.h'), generated_h)
        write_if_changed(os.path.join(output, stem + '.gen.cpp'), gen_cpp)
    return []


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--module', required=True, help="module name; its package is /Script/<module>")
    parser.add_argument('--output', required=True, help="folder for the generated files")
    parser.add_argument('headers', nargs='*')
    args = parser.parse_args(argv)
    errors = run(args.module, args.output, args.headers)
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
