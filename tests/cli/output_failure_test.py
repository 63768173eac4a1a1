#!/usr/bin/python3
"""Output that cannot be written is a failure: standard output on a full disk (/dev/full) or
closed gives a message naming it on standard error and exit status 1, whatever the command
printed; the same commands with a file for standard output succeed.

    output_failure_test.py TARNWICK-CLI"""
import os
import shutil
import subprocess
import sys
import tempfile

program = sys.argv[1]
failures = 0


def check(name, condition, detail):
    global failures
    if not condition:
        failures += 1
        print(f"FAILED: {name}: {detail}")


with tempfile.TemporaryDirectory() as work:
    temp = os.path.join(work, "temp")
    os.mkdir(temp)
    with open(os.path.join(temp, "a"), "w") as f:
        f.write("x" * 1500)
    # export writes beside the program, so a copy of it lies in the folder of the test.
    copy = os.path.join(work, "tarnwick-cli")
    shutil.copy2(program, copy)
    env = dict(os.environ, TMP=temp, HOME=work, XDG_DATA_HOME=work, XDG_CACHE_HOME=work,
               XDG_CONFIG_HOME=work)
    commands = [
        ["survey", "Temp", "--csv", "-"],
        ["survey", "--all", "--csv", "-"],
        ["survey", "Temp", "--json"],
        ["survey", "Temp", "--top"],
        ["size", "--bytes", temp],
        ["export", "Temp"],
        ["list"],
        ["list", "--json"],
    ]
    outputs = [
        ("/dev/full", "No space left on device"),
        ("closed", "Bad file descriptor"),
    ]
    for args in commands:
        for where, text in outputs:
            name = f"{' '.join(args)} > {where}"
            if where == "closed":
                run = subprocess.run([copy] + args, env=env, stdout=None, stderr=subprocess.PIPE,
                                     pass_fds=(), preexec_fn=lambda: os.close(1), timeout=300)
            else:
                with open(where, "w") as sink:
                    run = subprocess.run([copy] + args, env=env, stdout=sink,
                                         stderr=subprocess.PIPE, timeout=300)
            error = run.stderr.decode(errors="replace")
            check(name, run.returncode == 1, f"exit status {run.returncode}, not 1")
            check(name, f"tarnwick-cli: standard output: {text}" in error,
                  f"standard error was {error!r}")
        with open(os.path.join(work, "out"), "wb") as sink:
            run = subprocess.run([copy] + args, env=env, stdout=sink, stderr=subprocess.PIPE,
                                 timeout=300)
        check(" ".join(args) + " > a file", run.returncode == 0,
              f"exit status {run.returncode}: {run.stderr!r}")
        check(" ".join(args) + " > a file", os.path.getsize(os.path.join(work, "out")) > 0,
              "nothing written")
    # The export itself is written whole even where the line that tells of it is lost.
    check("export > /dev/full", os.path.isfile(os.path.join(work, "tarnwick-cli.csv")),
          "no report beside the program")

print("ok" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
