#!/usr/bin/env python3
"""The loopback port of the tests' report servers.

test_port.py find          prints a port that is free on 127.0.0.1 now, chosen at random
                           below the kernel's ephemeral range, so that outgoing
                           connections do not take it later
test_port.py check <port>  exits 0 when <port> is free on 127.0.0.1, else 1 with a message
                           naming the port and the setting that chooses it
"""
import random
import socket
import sys

SETTING = "CRASHREPORTER_TEST_SERVER_PORT"


def bind_error(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        # As the test servers bind: a connection of an earlier test still in TIME_WAIT is no owner.
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(("127.0.0.1", port))
            probe.listen(1)
        except OSError as error:
            return error
    return None


def ephemeral_start():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as ports:
            return int(ports.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


def main(arguments):
    if arguments == ["find"]:
        upper = max(ephemeral_start() - 1, 20000)
        for _ in range(200):
            port = random.randint(20000, upper)
            if bind_error(port) is None:
                print(port)
                return 0
        print("no free port found on 127.0.0.1", file=sys.stderr)
        return 1
    if len(arguments) == 2 and arguments[0] == "check" and arguments[1].isdigit():
        port = int(arguments[1])
        error = bind_error(port)
        if error is None:
            return 0
        print(f"port {port} on 127.0.0.1 is taken ({error.strerror}): another program, or another test run, "
              f"listens there. Stop it, or configure with -D{SETTING}=<a free port> "
              f"(or without it, to have a free one chosen).", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
