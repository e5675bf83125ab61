#!/usr/bin/python3
"""Reference matcher for the engine result expressions.

Reads a JSON object {"expression": ..., "page": path} on standard input and
prints the list of (group 1, group 2) pairs Python's re finds, as JSON.
"""
import json
import re
import sys

request = json.load(sys.stdin)
with open(request["page"], encoding="utf-8") as f:
    text = f.read()
pattern = re.compile(request["expression"])
print(json.dumps([[m.group(1), m.group(2)] for m in pattern.finditer(text)]))
