#!/usr/bin/env python3
"""Compares what the console build wrote to its /dev/dsp stand-in with the capture's WAV:

    sound_check.py [--held] DSP WAV

DSP holds 16-bit stereo samples from the music's first sample on; WAV is zentrova-capture's
render at the same rate, from demo time 400 (the music's start) to the demo's end. They must
agree sample for sample as far as both go, and the device must have had all the music the capture
has up to where the run stopped (the WAV's end, past its trailing silence, for a run that played
through); with --held, DSP is only what a device that played nothing holds, the music's start.
"""
import sys


def wav_samples(path):
    data = open(path, "rb").read()
    at = data.index(b"data", 12) + 8
    size = int.from_bytes(data[at - 4:at], "little")
    return data[at:at + size]


def main():
    arguments = sys.argv[1:]
    held = arguments[0] == "--held"
    if held:
        arguments = arguments[1:]
    dsp = open(arguments[0], "rb").read()
    wav = wav_samples(arguments[1])
    if len(dsp) % 4:
        sys.exit(f"FAIL: {len(dsp)} bytes is not whole stereo frames")
    common = min(len(dsp), len(wav))
    if dsp[:common] != wav[:common]:
        first = next(i for i in range(common) if dsp[i] != wav[i])
        sys.exit(f"FAIL: the sound differs from the capture's at sample frame {first // 4}")
    heard = len(wav.rstrip(b"\0"))
    if held:
        print(f"the {len(dsp) // 4} sample frames the device holds are the capture's first")
        return
    if len(dsp) < heard:
        sys.exit(f"FAIL: the device got {len(dsp) // 4} sample frames, the capture has music"
                 f" up to frame {heard // 4}")
    print(f"{len(dsp) // 4} sample frames written, the capture's {common // 4} equal sample for"
          f" sample (the capture's music ends at frame {heard // 4})")


main()
