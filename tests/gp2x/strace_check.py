#!/usr/bin/env python3
"""Reads what `qemu-arm -strace` logged of a run of the console build and checks it.

    strace_check.py LOG calls         every call is in Linux 2.4.25's ARM table (numbers 1-238,
                                      by the names of asm/unistd-oabi.h in Debian's armel cross
                                      headers), none at 239 or above
    strace_check.py LOG menu          the run ends with chdir("/usr/gp2x") and the exec of
                                      /usr/gp2x/gp2xmenu with its path as its one argument;
                                      after it only closes and the exit
    strace_check.py LOG start READS   /dev/GPIO was read READS times; after the last read the
                                      run wrote no more sound, read the clock at most once (the
                                      frame's) and went on to the menu
    strace_check.py LOG silent        /dev/dsp was never written (not opened, or nothing played)
    strace_check.py LOG blocking      each file opened for reading with O_NONBLOCK (the data
                                      files and /dev/GPIO: so that a FIFO or a busy device cannot
                                      hold the open) is made blocking again before it is read;
                                      /dev/dsp is opened with O_NONBLOCK and never made blocking
    strace_check.py LOG heap MB       the heap (brk) never grew past MB megabytes
    strace_check.py LOG frames        prints the number of frames: the clock's readings after
                                      the clock base (gettimeofday, or the harness's clock file)
"""
import re
import sys

HEADER = "/usr/arm-linux-gnueabi/include/asm/unistd-oabi.h"
LAST_NUMBER = 238  # tkill, the last call of 2.4.25's table
MENU_DIR = '"/usr/gp2x"'
MENU = '"/usr/gp2x/gp2xmenu"'

CALL = re.compile(r"^\d+ (?:Unknown syscall (\d+)|(\w+)\((.*?)\)(?: = (.*))?)$")


def calls(log):
    """(name or number, arguments, result) of each call, in order."""
    out = []
    with open(log, errors="replace") as lines:
        for line in lines:
            match = CALL.match(line.rstrip("\n"))
            if match:
                unknown, name, arguments, result = match.groups()
                out.append((int(unknown) if unknown else name, arguments or "", result or ""))
    if not out:
        sys.exit(f"FAIL: {log} holds no system call")
    return out


def numbers():
    table = {}
    with open(HEADER) as header:
        for line in header:
            match = re.match(r"#define __NR_(\w+)\s+\(__NR_SYSCALL_BASE\s*\+\s*(\d+)\)", line)
            if match:
                table[match.group(1)] = int(match.group(2))
    return table


def fd_of(log_calls, path):
    """The descriptor the run's open of `path` gave, or None."""
    for name, arguments, result in log_calls:
        if name == "open" and arguments.startswith(f'"{path}"') and re.fullmatch(r"\d+", result):
            return result
    return None


def check_calls(log_calls):
    table = numbers()
    seen = {}
    for name, _, _ in log_calls:
        number = name if isinstance(name, int) else table.get(name)
        if number is None:
            sys.exit(f"FAIL: {name}: not a call of the old ABI's table")
        if number > LAST_NUMBER:
            sys.exit(f"FAIL: {name} is call {number}, past the 2.4.25 table's end ({LAST_NUMBER})")
        seen[name] = number
    listed = ", ".join(f"{name} {number}" for name, number in sorted(seen.items(), key=lambda i: i[1]))
    print(f"{len(log_calls)} calls, all in the 2.4.25 table: {listed}")


def check_menu(log_calls):
    chdirs = [i for i, c in enumerate(log_calls) if c[0] == "chdir"]
    execs = [i for i, c in enumerate(log_calls) if c[0] == "execve"]
    if not chdirs or not execs:
        sys.exit("FAIL: the run did not chdir and exec the menu")
    last_chdir, last_exec = chdirs[-1], execs[-1]
    if log_calls[last_chdir][1] != MENU_DIR:
        sys.exit(f"FAIL: the last chdir is to {log_calls[last_chdir][1]}")
    if not log_calls[last_exec][1].startswith(f'{MENU},{{{MENU},NULL}}'):
        sys.exit(f"FAIL: the last exec is execve({log_calls[last_exec][1]})")
    between = {c[0] for c in log_calls[last_chdir + 1:last_exec]}
    if not between <= {"sigaction", "sigprocmask", "rt_sigprocmask"} or last_chdir > last_exec:
        sys.exit(f"FAIL: between the chdir and the exec: {sorted(between)}")
    after = {c[0] for c in log_calls[last_exec + 1:]}
    if not after <= {"close", "exit"}:
        sys.exit(f"FAIL: after the exec of the menu the run went on: {sorted(after)}")
    print("the run ends with chdir(\"/usr/gp2x\") and execve(\"/usr/gp2x/gp2xmenu\")")


def check_start(log_calls, reads):
    gpio = fd_of(log_calls, "/dev/GPIO")
    dsp = fd_of(log_calls, "/dev/dsp")
    gpio_reads = [i for i, c in enumerate(log_calls)
                  if c[0] == "read" and c[1].startswith(f"{gpio},") and c[2] == "4"]
    if len(gpio_reads) != reads:
        sys.exit(f"FAIL: /dev/GPIO was read {len(gpio_reads)} times, not {reads}")
    rest = log_calls[gpio_reads[-1] + 1:]
    if dsp is not None and any(c[0] == "write" and c[1].startswith(f"{dsp},") for c in rest):
        sys.exit("FAIL: sound was written after Start")
    clocks = sum(1 for c in rest if c[0] == "gettimeofday")
    if clocks > 1:
        sys.exit(f"FAIL: {clocks} clock readings after Start: the run went on past its frame")
    print(f"Start at the read {reads} of /dev/GPIO ended the run within its frame, no sound after it")


def check_silent(log_calls):
    dsp = fd_of(log_calls, "/dev/dsp")
    if dsp is not None and any(c[0] == "write" and c[1].startswith(f"{dsp},") for c in log_calls):
        sys.exit("FAIL: sound was written to /dev/dsp")
    print("nothing was written to /dev/dsp")


def check_blocking(log_calls):
    dsp = [i for i, (n, a, _) in enumerate(log_calls) if n == "open" and a.startswith('"/dev/dsp"')]
    if not dsp or "O_NONBLOCK" not in log_calls[dsp[0]][1]:
        sys.exit("FAIL: /dev/dsp was not opened with O_NONBLOCK")
    fd = log_calls[dsp[0]][2]
    for name, arguments, _ in log_calls[dsp[0] + 1:]:
        if name == "close" and arguments == fd:
            break
        if name == "fcntl" and arguments.startswith(f"{fd},F_SETFL,") and "O_NONBLOCK" not in arguments:
            sys.exit("FAIL: /dev/dsp was made blocking")
    opened = 0
    for i, (name, arguments, result) in enumerate(log_calls):
        if (name != "open" or "O_NONBLOCK" not in arguments or "O_RDONLY" not in arguments
                or not re.fullmatch(r"\d+", result)):
            continue
        opened += 1
        path = arguments.split(",")[0]
        for later, later_arguments, _ in log_calls[i + 1:]:
            fd, _, rest = later_arguments.partition(",")
            if fd != result:
                continue
            if later == "fcntl" and rest.startswith("F_SETFL,") and "O_NONBLOCK" not in rest:
                break
            if later in ("read", "close"):
                sys.exit(f"FAIL: {path} was {'read' if later == 'read' else 'closed'} "
                         "without being made blocking")
        else:
            sys.exit(f"FAIL: {path} was never made blocking")
    if not opened:
        sys.exit("FAIL: no file was opened with O_NONBLOCK")
    print(f"the {opened} files opened with O_NONBLOCK were made blocking before being read;"
          " /dev/dsp stays non-blocking")


def check_heap(log_calls, megabytes):
    start = next(int(r, 16) for n, a, r in log_calls if n == "brk" and a == "NULL")
    top = max(int(r, 16) for n, _, r in log_calls if n == "brk")
    grown = (top - start) / (1 << 20)
    if grown > megabytes:
        sys.exit(f"FAIL: the heap grew to {grown:.1f} MB, past {megabytes} MB")
    print(f"the heap grew to {grown:.1f} MB")


def main():
    log, mode = sys.argv[1], sys.argv[2]
    log_calls = calls(log)
    if mode == "calls":
        check_calls(log_calls)
    elif mode == "menu":
        check_menu(log_calls)
    elif mode == "start":
        check_start(log_calls, int(sys.argv[3]))
    elif mode == "silent":
        check_silent(log_calls)
    elif mode == "blocking":
        check_blocking(log_calls)
    elif mode == "heap":
        check_heap(log_calls, float(sys.argv[3]))
    elif mode == "frames":
        clock = fd_of(log_calls, "/dev/zentrova-clock")
        if clock is None:
            readings = sum(1 for c in log_calls if c[0] == "gettimeofday")
        else:
            readings = sum(1 for c in log_calls if c[0] == "read" and c[1].startswith(f"{clock},")
                           and c[2] == "4")
        print(readings - 1)
    else:
        sys.exit(f"unknown mode {mode}")


main()
