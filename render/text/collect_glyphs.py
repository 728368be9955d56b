#!/usr/bin/env python3
"""Collects every character the game can show, for the font subset.

Reads the string literals with non-ASCII characters in the game's C++ sources (game/, platform/
for the save store's notices, and
app/ for the front-ends' own labels such as the renderer demo) and every
string (keys and values) in the content JSON files, adds printable ASCII and common
full-width punctuation, and writes them as one UTF-8 text file. The file is rewritten only
when its contents change, so the font is subset again only when a text changed.

usage: collect_glyphs.py SOURCE_DIR OUTPUT_FILE
"""
import json
import os
import re
import sys

EXTRA = "，。！？：；、“”‘’（）《》【】…—·％＋－×÷～￥０１２３４５６７８９"

LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')


def strip_comments(code):
    """Removes // and /* */ comments but keeps string and character literals."""
    out, i, n = [], 0, len(code)
    while i < n:
        c = code[i]
        if c == '/' and i + 1 < n and code[i + 1] == '/':
            j = code.find('\n', i)
            i = n if j < 0 else j
        elif c == '/' and i + 1 < n and code[i + 1] == '*':
            j = code.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c in '"\'':
            j = i + 1
            while j < n and code[j] != c and code[j] != '\n':
                j += 2 if code[j] == '\\' else 1
            out.append(code[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def walk_json(value, chars):
    if isinstance(value, str):
        chars.update(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            chars.update(k)
            walk_json(v, chars)
    elif isinstance(value, list):
        for v in value:
            walk_json(v, chars)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, output = sys.argv[1], sys.argv[2]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(EXTRA)
    for folder, _, files in [w for top in ('game', 'app', 'platform') for w in os.walk(os.path.join(root, top))]:
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(('.cpp', '.h')):
                with open(path, encoding='utf-8', errors='replace') as f:
                    code = strip_comments(f.read())
                for m in LITERAL.finditer(code):
                    text = m.group(1)
                    if any(ord(ch) > 0x7F for ch in text):
                        chars.update(text)
            elif name.endswith('.json') and folder.endswith(os.path.join('content', 'data')):
                try:
                    with open(path, encoding='utf-8') as f:
                        walk_json(json.load(f), chars)
                except (OSError, ValueError) as e:
                    print(f'collect_glyphs: {path} skipped: {e}', file=sys.stderr)
    chars = {c for c in chars if c.isprintable() or c == ' '}
    text = ''.join(sorted(chars)) + '\n'
    old = None
    if os.path.exists(output):
        with open(output, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(output, 'w', encoding='utf-8') as f:
            f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
