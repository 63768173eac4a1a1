#!/usr/bin/env python3
"""Writes the survey lines of a generated fleet, as `tarnwick-cli survey --line` prints them.

    make_fleet_lines.py FOLDER COMPUTERS SURVEYS CAPTIONS_FILE [NOW]

COMPUTERS computers (PC-00000 ...) each surveyed SURVEYS times, once a day up to NOW (seconds
since 1970, default: the current time), into files of 30,000 lines in FOLDER. Each computer has
12 to 20 of the folders named in CAPTIONS_FILE (one per line, as `list --captions` prints them),
sizes that grow or shrink a little every day, and one computer in 50 falls silent 40 days before
NOW. Seeded, so that two runs write the same lines.
"""
import json
import os
import random
import sys
import time


def main():
    folder, computers, surveys, captions_file = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    now = int(sys.argv[5]) if len(sys.argv) > 5 else int(time.time())
    with open(captions_file) as f:
        captions = [line.rstrip("\n") for line in f if line.strip()]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(32)
    lines_per_file = 30000
    written = 0
    out = None
    for c in range(computers):
        name = "PC-%05d" % c
        chosen = sorted(rng.sample(range(len(captions)), rng.randint(12, 20)))
        sizes = {i: rng.randint(10**6, 10**11) for i in chosen}
        silent = c % 50 == 49
        end = now - (40 * 86400 if silent else 0)
        for k in range(surveys):
            t = end - (surveys - 1 - k) * 86400 - rng.randint(0, 3600)
            for i in chosen:
                sizes[i] = max(0, int(sizes[i] * rng.uniform(0.98, 1.03)))
            stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
            folders = {captions[i]: [sizes[i], sizes[i] // 50000 + 1, sizes[i] // 900000 + 1, 0,
                                     "C:\\Users\\user%d\\%s" % (c, captions[i])] for i in chosen}
            line = json.dumps({"tarnwick": 1, "c": name, "t": stamp, "v": "1.0", "m": [],
                               "f": folders}, separators=(",", ":"))
            if written % lines_per_file == 0:
                if out:
                    out.close()
                out = open(os.path.join(folder, "lines-%03d.log" % (written // lines_per_file)), "w")
            out.write(line + "\n")
            written += 1
    if out:
        out.close()
    print("%d lines in %s" % (written, folder))


if __name__ == "__main__":
    main()
