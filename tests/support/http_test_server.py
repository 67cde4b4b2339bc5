#!/usr/bin/env python3
"""Scriptable HTTP/1.1 test server that records the exact bytes of each request.

Usage:
  python3 http_test_server.py [--status N] [--body TEXT | --body-hex HEX]
                              [--length MODE] [--never-answer]
                              [--record-dir DIR] [--max-seconds S]
                              [--read-rate BYTES_PER_SECOND]

  --status N        status code of every answer (default 200)
  --body TEXT       reply entity as UTF-8 text (default "OK")
  --body-hex HEX    reply entity as raw bytes given in hex (zero bytes, invalid UTF-8)
  --length MODE     how the entity is framed:
                      true     Content-Length equal to the entity (default)
                      absent   no Content-Length; the connection closes after the entity
                      chunked  Transfer-Encoding: chunked, one chunk per 3 bytes
                      <text>   any other text is sent verbatim as the Content-Length
                               value (a lying or absurd length); the connection then
                               closes after the entity
  --never-answer    read and record the request, then keep the connection open
                    without answering until the server exits
  --read-rate R     read the request body at about R bytes per second, through a
                    small receive buffer, like a server behind a slow uplink
  --record-dir DIR  write each request's raw bytes (request line, headers, body) to
                    DIR/request-<k>.bin, k = 1, 2, ..., before answering
  --max-seconds S   exit by itself after S seconds (default 30)
  --port N          listen on this port instead of a free one (for programs whose
                    server address is fixed when they are built)

Binds 127.0.0.1 on a free port and prints "PORT <n>" as its first line of standard
output. Serves any number of requests, one connection each (Connection: close),
until killed or until --max-seconds have passed.
"""

import argparse
import os
import socket
import sys
import threading
import time

REASONS = {200: "OK", 201: "Created", 204: "No Content", 302: "Found", 400: "Bad Request",
           404: "Not Found", 499: "Client Closed Request", 500: "Internal Server Error"}


def read_request(conn, rate=None):
    """Returns the raw request bytes: head up to the blank line plus the body."""
    data = bytearray()
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return bytes(data)
        data += chunk
    head_end = data.index(b"\r\n\r\n") + 4
    length = 0
    for line in bytes(data[:head_end]).split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    total = head_end + length
    if len(data) < total:
        # Large bodies: fill a preallocated buffer instead of growing one.
        buf = bytearray(total)
        buf[:len(data)] = data
        view = memoryview(buf)
        filled = len(data)
        piece = 1 << 20 if rate is None else 8192
        while filled < total:
            n = conn.recv_into(view[filled:], min(total - filled, piece))
            if n == 0:
                return bytes(buf[:filled])
            filled += n
            if rate is not None:
                time.sleep(n / rate)
        return buf
    return bytes(data[:total])


def answer(conn, args, entity):
    reason = REASONS.get(args.status, "Status")
    head = ["HTTP/1.1 %d %s" % (args.status, reason), "Connection: close"]
    if args.length == "true":
        head.append("Content-Length: %d" % len(entity))
        payload = entity
    elif args.length == "absent":
        payload = entity
    elif args.length == "chunked":
        head.append("Transfer-Encoding: chunked")
        payload = b""
        for i in range(0, len(entity), 3):
            piece = entity[i:i + 3]
            payload += b"%x\r\n" % len(piece) + piece + b"\r\n"
        payload += b"0\r\n\r\n"
    else:
        head.append("Content-Length: " + args.length)
        payload = entity
    conn.sendall(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + payload)


def serve(conn, number, args, entity, held):
    try:
        request = read_request(conn, args.read_rate)
        if args.record_dir:
            path = os.path.join(args.record_dir, "request-%d.bin" % number)
            with open(path + ".part", "wb") as f:
                f.write(request)
            os.replace(path + ".part", path)
        if args.never_answer:
            held.append(conn)  # keep it open until the process exits
            return
        answer(conn, args, entity)
        conn.shutdown(socket.SHUT_WR)
        # Let the client read everything before the socket goes away.
        conn.settimeout(5)
        while conn.recv(65536):
            pass
    except OSError:
        pass
    if not args.never_answer:
        conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--body", default="OK")
    parser.add_argument("--body-hex")
    parser.add_argument("--length", default="true")
    parser.add_argument("--never-answer", action="store_true")
    parser.add_argument("--record-dir")
    parser.add_argument("--max-seconds", type=float, default=30)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--read-rate", type=float)
    args = parser.parse_args()
    entity = bytes.fromhex(args.body_hex) if args.body_hex is not None else args.body.encode("utf-8")

    deadline = threading.Timer(args.max_seconds, lambda: os._exit(0))
    deadline.daemon = True
    deadline.start()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    # A fixed port may still hold connections of the previous test in TIME_WAIT.
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if args.read_rate is not None:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)  # inherited by each connection
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    sys.stdout.write("PORT %d\n" % listener.getsockname()[1])
    sys.stdout.flush()

    held = []
    number = 0
    while True:
        conn, _ = listener.accept()
        number += 1
        threading.Thread(target=serve, args=(conn, number, args, entity, held), daemon=True).start()


if __name__ == "__main__":
    main()
