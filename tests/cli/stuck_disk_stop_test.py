#!/usr/bin/python3
"""Ctrl-C while a walker waits on a disk that does not answer: a FUSE file system whose listing
of one directory does not return until the test lets it. The first Ctrl-C must print the partial
result and end the output within a second, whatever the number of walkers; the exit status is
130. (The kernel keeps a process whose thread waits on an answer the file system has taken until
that answer comes, so the status is looked at once the disk answers.)

A folder whose own attributes do not come (Temp on /hung-*, whose getattr waits like /stuck's
listing) holds up neither a survey, which measures the folders after it and says that one did not
answer, nor a Ctrl-C, which ends the survey within a second with what it measured. And the
program's file replaced while export waits on the disk: the report still bears its name.

    stuck_disk_stop_test.py TARNWICK-CLI

Exits 77 (skipped) with a message where FUSE cannot be used here."""
import errno
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77

try:
    import fusepy as fuse
except ImportError:
    print("skipped: python3-fusepy is not installed")
    sys.exit(SKIP)


class StuckDisk(fuse.Operations):
    """/a (1000 bytes), /fine/b (234 bytes), and /stuck, whose listing makes the file `reached`
    and then waits until the file `release` exists."""

    def __init__(self, reached, release):
        self.reached = reached
        self.release = release

    def wait_for_release(self):
        open(self.reached, "w").close()
        deadline = time.monotonic() + 120
        while not os.path.exists(self.release) and time.monotonic() < deadline:
            time.sleep(0.02)

    def getattr(self, path, fh=None):
        # Found by their names only: no listing shows them. Each check has its own, since the
        # kernel keeps the attributes that came late.
        if path.startswith("/hung"):
            self.wait_for_release()
        now = time.time()
        times = dict(st_ctime=now, st_mtime=now, st_atime=now, st_uid=0, st_gid=0)
        if path in ("/", "/fine", "/stuck") or path.startswith("/hung"):
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2, **times)
        sizes = {"/a": 1000, "/fine/b": 234}
        if path in sizes:
            return dict(st_mode=stat.S_IFREG | 0o644, st_nlink=1, st_size=sizes[path], **times)
        raise fuse.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        if path == "/stuck":
            self.wait_for_release()
            return [".", ".."]
        return {"/": [".", "..", "a", "fine", "stuck"], "/fine": [".", "..", "b"]}.get(path, [".", ".."])


def serve(mountpoint, reached, release):
    """Runs the file system in a child process; returns its process id once it is mounted."""
    child = os.fork()
    if child == 0:
        try:
            fuse.FUSE(StuckDisk(reached, release), mountpoint, foreground=True, nothreads=False)
        finally:
            os._exit(0)
    for _ in range(100):
        if os.path.ismount(mountpoint):
            return child
        if os.waitpid(child, os.WNOHANG)[0] != 0:
            return None
        time.sleep(0.05)
    return None


def unmount(mountpoint, child):
    subprocess.run(["umount", "-l", mountpoint], stderr=subprocess.DEVNULL)
    subprocess.run(["fusermount3", "-u", "-z", mountpoint], stderr=subprocess.DEVNULL)
    try:
        os.kill(child, signal.SIGKILL)
        os.waitpid(child, 0)
    except ChildProcessError:
        pass


def read_to_end(stream, into):
    into.append(stream.read())


def run_until_stuck(command, reached, release, interrupt, env=None, while_stuck=None):
    """Starts the command, waits until the file system holds it, sends Ctrl-C if asked, and waits
    up to 30 s for the output to end; then lets the disk answer. Gives the output, standard
    error, the seconds from the Ctrl-C (or from the disk's holding) to the output's end, and the
    exit status."""
    for mark in (reached, release):
        if os.path.exists(mark):
            os.unlink(mark)
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=env)
    out, err = [], []
    readers = [threading.Thread(target=read_to_end, args=(process.stdout, out)),
               threading.Thread(target=read_to_end, args=(process.stderr, err))]
    for reader in readers:
        reader.start()
    waited = time.monotonic() + 30
    while not os.path.exists(reached) and time.monotonic() < waited:
        time.sleep(0.01)
    time.sleep(0.1)
    asked = time.monotonic()
    if interrupt:
        process.send_signal(signal.SIGINT)
    if while_stuck:
        while_stuck()
        open(release, "w").close()
    for reader in readers:
        reader.join(timeout=max(0.0, asked + 30 - time.monotonic()))
    took = time.monotonic() - asked
    open(release, "w").close()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    for reader in readers:
        reader.join()
    return "".join(out), "".join(err), took, process.returncode


def check(cli, mountpoint, reached, release, arguments):
    # The walk has listed what answers and waits on the directory that does not.
    out, err, took, status = run_until_stuck([cli, *arguments, mountpoint], reached, release, True)
    problems = []
    if took > 1.0:
        problems.append(f"output ended {took:.2f} s after Ctrl-C")
    if status != 130:
        problems.append(f"exit status {status}, not 130")
    # /a always, /fine/b where another walker got to it before the stop.
    if out not in (f"1000\t{mountpoint}\n", f"1234\t{mountpoint}\n"):
        problems.append(f"partial result not printed: {out!r}")
    if "stopped" not in err:
        problems.append(f"no word of the stop on standard error: {err!r}")
    return f"{arguments}: " + "; ".join(problems) if problems else None


def check_survey(cli, mountpoint, reached, release, interrupt, folder):
    """A survey of Temp, on the folder whose attributes never come, and App Data on one that
    answers: with a Ctrl-C it ends within a second, else it measures App Data after Temp's wait
    and says Temp did not answer."""
    hung = os.path.join(mountpoint, "hung-" + ("interrupted" if interrupt else "waited"))
    env = dict(os.environ, TMP=hung,
               XDG_DATA_HOME=os.path.join(mountpoint, "fine"), XDG_CONFIG_HOME=folder,
               XDG_CACHE_HOME=folder, HOME=folder)
    out, err, took, status = run_until_stuck([cli, "survey", "Temp", "App Data"], reached,
                                             release, interrupt, env)
    name = "survey, Ctrl-C while Temp does not answer" if interrupt else "survey, Temp never answers"
    problems = []
    if interrupt:
        if took > 1.0:
            problems.append(f"output ended {took:.2f} s after Ctrl-C")
        if status != 130:
            problems.append(f"exit status {status}, not 130")
        if "stopped" not in err or "Total" not in out:
            problems.append(f"no partial result and word of the stop: {out!r} {err!r}")
    else:
        if took > 15:
            problems.append(f"output ended {took:.2f} s after Temp's disk stopped answering")
        if status != 0:
            problems.append(f"exit status {status}, not 0")
        if not any(line.startswith("App Data") and line.endswith("234 bytes")
                   for line in out.splitlines()):
            problems.append(f"App Data not measured after Temp: {out!r}")
        if "Temp: " + hung + " did not answer" not in err:
            problems.append(f"no word of Temp on standard error: {err!r}")
    return f"{name}: " + "; ".join(problems) if problems else None


def check_export_of_a_replaced_program(cli, mountpoint, reached, release, folder):
    """The program's file replaced while export measures (an update, say): the report still
    bears the program's name, not that of the link text of a deleted file."""
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    program = os.path.join(bin_folder, "tarnwick-cli")
    shutil.copy2(cli, program)

    def replace():
        os.remove(program)
        shutil.copy2(cli, program)

    env = dict(os.environ, XDG_DATA_HOME=os.path.join(mountpoint, "stuck"),
               XDG_CONFIG_HOME=folder, XDG_CACHE_HOME=folder, HOME=folder)
    out, err, took, status = run_until_stuck([program, "export", "App Data"], reached, release,
                                             False, env, replace)
    problems = []
    if status != 0:
        problems.append(f"exit status {status}: {err!r}")
    names = sorted(os.listdir(bin_folder))
    if names != ["tarnwick-cli", "tarnwick-cli.csv"]:
        problems.append(f"the folder holds {names}")
    return "export, program replaced: " + "; ".join(problems) if problems else None


def main():
    cli = os.path.abspath(sys.argv[1])
    if not os.path.exists("/dev/fuse"):
        print("skipped: /dev/fuse is missing here")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="tarnwick-stuck-") as folder:
        mountpoint = os.path.join(folder, "disk")
        os.mkdir(mountpoint)
        reached = os.path.join(folder, "reached")
        release = os.path.join(folder, "release")
        child = serve(mountpoint, reached, release)
        if child is None:
            print("skipped: a FUSE file system cannot be mounted here")
            return SKIP
        try:
            failures = [problem for arguments in (["size", "--bytes", "--threads", "1"],
                                                  ["size", "--bytes"],
                                                  ["size", "--bytes", "--top"])
                        if (problem := check(cli, mountpoint, reached, release, arguments))]
            failures += [problem for problem in [check_export_of_a_replaced_program(
                cli, mountpoint, reached, release, folder)] if problem]
            failures += [problem for interrupt in (True, False)
                         if (problem := check_survey(cli, mountpoint, reached, release, interrupt,
                                                     folder))]
        finally:
            open(release, "w").close()
            unmount(mountpoint, child)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
