#!/usr/bin/env python3
"""Writes a small module made from an XM module: its first PATTERNS patterns only (the order
list kept to them), every instrument kept with its envelopes, each sample cut to SAMPLE_BYTES
bytes (its loop kept inside). The fuzzer's seeds are such modules: a mutation of a few kilobytes
runs far faster than one of the whole music.
    xm_shrink.py IN.xm OUT.xm PATTERNS SAMPLE_BYTES"""
import struct
import sys


def shrink(xm, patterns, sample_bytes):
    header_end = 60 + struct.unpack_from("<I", xm, 60)[0]
    song_length, _, _, pattern_count, instrument_count = struct.unpack_from("<5H", xm, 64)
    patterns = min(patterns, pattern_count)
    head = bytearray(xm[:header_end])
    orders = [order % patterns for order in head[80 : 80 + song_length]]
    head[80 : 80 + song_length] = bytes(orders)
    struct.pack_into("<H", head, 70, patterns)
    out = [bytes(head)]
    at = header_end
    for pattern in range(pattern_count):
        size = struct.unpack_from("<I", xm, at)[0] + struct.unpack_from("<H", xm, at + 7)[0]
        if pattern < patterns:
            out.append(xm[at : at + size])
        at += size
    for _ in range(instrument_count):
        header = struct.unpack_from("<I", xm, at)[0]
        samples = struct.unpack_from("<H", xm, at + 27)[0]
        out.append(xm[at : at + header])
        at += header
        lengths = []
        for sample in range(samples):
            sample_header = bytearray(xm[at : at + 40])
            length, loop_start, loop_length = struct.unpack_from("<3I", sample_header, 0)
            kept = min(length, sample_bytes)
            loop_start = min(loop_start, kept)
            loop_length = min(loop_length, kept - loop_start)
            struct.pack_into("<3I", sample_header, 0, kept, loop_start, loop_length)
            out.append(bytes(sample_header))
            lengths.append((length, kept))
            at += 40
        for length, kept in lengths:
            out.append(xm[at : at + kept])
            at += length
    return b"".join(out)


if __name__ == "__main__":
    source, target, patterns, sample_bytes = sys.argv[1:]
    with open(source, "rb") as file:
        xm = file.read()
    with open(target, "wb") as file:
        file.write(shrink(xm, int(patterns), int(sample_bytes)))
