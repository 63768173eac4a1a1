#!/usr/bin/env python3
"""Fails when a source file includes across the layers the wrong way.

The arrows point down only: platform/ at the bottom, core/ over it, report/ and history/ over
core/, ui/ and cli/ on top. core/ and report/ hold the program's logic and see no system: they
include the C++ library and the layers below, nothing else. The top level of ui/ is the window's
logic without a toolkit; its shells (ui/qt/, ui/win32/) are where Qt and the Windows API live.

    scripts/check_layers.py [TOP]      TOP defaults to the folder above this script
"""
import pathlib
import re
import sys

# The C++ standard library, with the C library's headers in their C++ names.
STANDARD = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream print
queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
spanstream sstream stack stacktrace stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

LAYERS = ("platform", "core", "report", "history", "ui", "cli")


class Rule:
    def __init__(self, where, forbidden, angle_ok, top_level_only=False):
        self.where = where  # a folder of the tree
        self.forbidden = forbidden  # layers whose headers it must not include
        self.angle_ok = angle_ok  # which <...> headers it may include
        self.top_level_only = top_level_only

    def applies(self, relative):
        parts = relative.parts
        if parts[0] != self.where:
            return False
        return not self.top_level_only or len(parts) == 2


def standard_only(header):
    return header in STANDARD


def anything(header):
    return True


def standard_and_runtime(header):
    # The compiler's runtime names a failure's type; it is no toolkit.
    return header in STANDARD or header == "cxxabi.h"


RULES = [
    Rule("core", {"report", "history", "ui", "cli"}, standard_only),
    Rule("report", {"history", "ui", "cli"}, standard_only),
    Rule("history", {"ui", "cli"}, anything),
    Rule("platform", {"core", "report", "history", "ui", "cli"}, anything),
    # The interface itself is system-neutral; only its backends see a system.
    Rule("platform", set(), standard_only, top_level_only=True),
    Rule("ui", {"cli"}, standard_and_runtime, top_level_only=True),
    Rule("ui", {"cli"}, anything),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def check(top):
    faults = []
    for path in sorted(top.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(top)
        if relative.parts[0] not in LAYERS:
            continue
        rules = [rule for rule in RULES if rule.applies(relative)]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            closing = ">" if bracket == "<" else '"'
            where = f"{relative}:{number}: {bracket}{header}{closing}"
            for rule in rules:
                if bracket == "<" and not rule.angle_ok(header):
                    faults.append(f"{where}: {rule.where}/ includes no system or toolkit header")
                elif bracket == '"' and header.split("/")[0] in rule.forbidden:
                    faults.append(f"{where}: {rule.where}/ sits below {header.split('/')[0]}/")
    return faults


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(top.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) across the layers the wrong way", file=sys.stderr)
        return 1
    print("every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
