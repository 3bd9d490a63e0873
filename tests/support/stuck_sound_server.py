#!/usr/bin/env python3
"""A sound server that misbehaves, on a unix socket for PULSE_SERVER to name.

    stuck_sound_server.py silent SOCKET
        accepts every connection, reads what the client sends and never answers, as a hung
        PulseAudio or pipewire-pulse does; prints "open N" when it holds N connections after one
        comes or goes
    stuck_sound_server.py slow SOCKET PORT MS
        passes every connection on to the server on TCP port PORT of this machine, each way MS
        milliseconds late, as a server across a slow link answers (over TCP the server shares
        no memory with its clients, which the relay could not carry)

It runs until it is killed.
"""
import asyncio
import sys


open_connections = 0


def count_open(change):
    global open_connections
    open_connections += change
    print(f"open {open_connections}", flush=True)


async def drain_forever(reader, writer):
    count_open(+1)
    try:
        while await reader.read(65536):
            pass
    finally:
        count_open(-1)
        writer.close()


async def carry_late(reader, writer, delay):
    """Copies reader to writer, each piece `delay` seconds after it came."""
    loop = asyncio.get_running_loop()
    pieces = asyncio.Queue()

    async def send():
        while True:
            due, data = await pieces.get()
            await asyncio.sleep(max(0.0, due - loop.time()))
            if not data:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    sender = asyncio.create_task(send())
    while True:
        data = await reader.read(65536)
        await pieces.put((loop.time() + delay, data))
        if not data:
            break
    await sender


async def main(argv):
    mode, socket = argv[1], argv[2]
    if mode == "silent":
        server = await asyncio.start_unix_server(drain_forever, socket)
    elif mode == "slow":
        port, delay = int(argv[3]), int(argv[4]) / 1000

        async def relay(client_reader, client_writer):
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", port)
            await asyncio.gather(carry_late(client_reader, server_writer, delay),
                                 carry_late(server_reader, client_writer, delay),
                                 return_exceptions=True)

        server = await asyncio.start_unix_server(relay, socket)
    else:
        sys.exit(f"unknown mode {mode}")
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(sys.argv))
