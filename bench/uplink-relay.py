#!/usr/bin/env python3
"""A loopback relay that forwards each direction of every connection at a fixed rate,
as a home or mobile uplink would: client -> 127.0.0.1:LISTEN -> 127.0.0.1:UPSTREAM.

    uplink-relay.py --listen PORT --upstream PORT --mbit RATE [--max-seconds N] [--count FILE]

Prints "PORT <n>" once listening; stops by itself after --max-seconds. With --count,
appends "up <bytes> down <bytes>" to FILE for each connection once both directions
have ended: the bytes it forwarded, client to collector and back. Each direction
of each connection is paced on its own (bytes sent never run ahead of RATE), so the
upload is held to the rate and the reply to the same."""
import argparse
import asyncio
import socket
import time

PIECE = 16 * 1024


async def pump(reader, writer, rate):
    start = time.monotonic()
    sent = 0
    try:
        while True:
            data = await reader.read(PIECE)
            if not data:
                break
            sent += len(data)
            # Not before the rate allows this many bytes out.
            due = start + sent / rate - time.monotonic()
            if due > 0:
                await asyncio.sleep(due)
            writer.write(data)
            await writer.drain()
    except (ConnectionError, OSError):
        pass
    finally:
        try:
            if writer.can_write_eof():
                writer.write_eof()
        except (ConnectionError, OSError):
            pass
    return sent


async def serve(args):
    rate = args.mbit * 1e6 / 8

    async def relay(client_reader, client_writer):
        # Small buffers, so that the kernel does not take a burst past the pacing.
        sock = client_writer.get_extra_info("socket")
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
        try:
            up_reader, up_writer = await asyncio.open_connection("127.0.0.1", args.upstream)
        except OSError:
            client_writer.close()
            return
        up, down = await asyncio.gather(pump(client_reader, up_writer, rate), pump(up_reader, client_writer, rate))
        for w in (up_writer, client_writer):
            w.close()
        if args.count:
            with open(args.count, "a") as f:
                f.write("up %d down %d\n" % (up, down))

    server = await asyncio.start_server(relay, "127.0.0.1", args.listen)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await asyncio.sleep(args.max_seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", type=int, default=0)
    parser.add_argument("--upstream", type=int, required=True)
    parser.add_argument("--mbit", type=float, required=True)
    parser.add_argument("--max-seconds", type=float, default=3600)
    parser.add_argument("--count")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
