#!/usr/bin/env python3
"""Checks the largest items of `tarnwick-cli survey --top N --json` (read on standard input)
against find: every listed directory's bytes equal the sum of `find DIR ! -type d -printf %s`,
every file's its own size, and each folder's lists hold the N largest that one find walk of the
folder gives (directories by whole tree, files by their own size, items of no size left out).

  HOME=/tmp/tarnwick-bench/profile tarnwick-cli survey --all --top 5 --json |
      bench/check_largest.py 5

Prints what differs and a count; exits 1 when anything does."""
import json
import os
import subprocess
import sys
from collections import defaultdict


def sizes_below(root):
    """The size of every entry that is not a directory below root, by path beneath it."""
    out = subprocess.run(["find", root + "/", "!", "-type", "d", "-printf", "%s\t%P\n"],
                         capture_output=True, text=True, errors="surrogateescape").stdout
    return [(int(size), rel) for size, rel in (line.split("\t", 1) for line in out.splitlines())]


def main():
    n = int(sys.argv[1])
    document = json.load(sys.stdin)
    differences = checked = 0
    for folder in document["folders"]:
        largest = folder.get("largest")
        if not largest:
            continue
        root = folder["location"].rstrip("/") or "/"
        entries = sizes_below(root)
        trees = defaultdict(int)
        for size, rel in entries:
            parts = rel.split("/")
            for k in range(1, len(parts)):
                trees["/".join(parts[:k])] += size
        for kind, items, expected in (
                ("directories", largest["directories"], [s for s in trees.values() if s]),
                ("files", largest["files"], [s for s, _ in entries if s])):
            want = sorted(expected, reverse=True)[:n]
            got = [item["bytes"] for item in items]
            if got != want:
                differences += 1
                print(f"{folder['caption']}: {kind} {got}, find's largest {want}")
            for item in items:
                checked += 1
                if kind == "files":
                    actual = os.lstat(item["path"]).st_size
                else:
                    actual = sum(s for s, _ in sizes_below(item["path"].rstrip("/")))
                if actual != item["bytes"]:
                    differences += 1
                    print(f"{item['path']}: {item['bytes']} bytes, find {actual}")
    print(f"{checked} items of {sum(1 for f in document['folders'] if f.get('largest'))} folders "
          f"checked, {differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
