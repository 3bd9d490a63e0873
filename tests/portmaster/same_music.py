#!/usr/bin/env python3
"""Checks that the sound a device heard is the capture's music, sample for sample:

    same_music.py HEARD.raw CAPTURE.wav

HEARD.raw is what SDL's disk audio driver recorded (16-bit stereo at the capture's 44100 Hz).
Both are compared from their first sound on, for as long as both last; at least 5 s must have
been heard.
"""
import sys

FRAME = 4
RATE = 44100


def from_first_sound(samples):
    start = 0
    while samples[start:start + FRAME] == bytes(FRAME):
        start += FRAME
    return samples[start:]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as file:
        heard = from_first_sound(file.read())
    with open(sys.argv[2], "rb") as file:
        wav = file.read()
    music = from_first_sound(wav[wav.index(b"data") + 8:])
    length = min(len(heard), len(music)) // FRAME * FRAME
    seconds = length / FRAME / RATE
    print(f"music heard: {seconds:.1f} s, compared with the capture's")
    if seconds < 5:
        sys.exit("less than 5 s of music was heard")
    if heard[:length] != music[:length]:
        first = next(i for i in range(0, length, FRAME) if heard[i:i + FRAME] != music[i:i + FRAME])
        sys.exit(f"the music differs from the capture's {first / FRAME / RATE:.3f} s after its first sound")


main()
