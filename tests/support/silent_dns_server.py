#!/usr/bin/env python3
"""A name server that takes every query and never answers.

Usage: python3 silent_dns_server.py [--address A] [--port N] [--max-seconds S]

Binds UDP and TCP on the address (default 127.0.0.1) and port (default 53), prints
"READY" on standard output once both are bound, and exits by itself after
--max-seconds (default 600). A resolver pointed at it waits for its own time-out.
"""

import argparse
import select
import socket
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=53)
    parser.add_argument("--max-seconds", type=float, default=600)
    options = parser.parse_args()

    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind((options.address, options.port))
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    tcp.bind((options.address, options.port))
    tcp.listen(16)
    print("READY", flush=True)

    held = []  # TCP queries are taken and left unanswered, too
    deadline = time.monotonic() + options.max_seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return 0
        readable, _, _ = select.select([udp, tcp] + held, [], [], left)
        for ready in readable:
            if ready is udp:
                udp.recvfrom(65536)
            elif ready is tcp:
                connection, _ = tcp.accept()
                held.append(connection)
            elif not ready.recv(65536):
                held.remove(ready)
                ready.close()


if __name__ == "__main__":
    sys.exit(main())
