#!/usr/bin/env python3
"""Matches a recording of the demo (screen and sound in one file, on one clock) against the
capture tool's frames and sound, and prints the sound's offset from the picture.

    av_sync_match.py --timeline TIMELINE RECORDING REFERENCE_FRAMES REFERENCE_WAV

TIMELINE: what zentrova-capture --timeline prints (the screen's size, the music's start).
RECORDING: a video file with the screen and the sound, timestamps kept as recorded.
REFERENCE_FRAMES: a folder of the capture's frames, tNNNNNN.png by demo time.
REFERENCE_WAV: the capture's WAV, from the music's start onwards.

Offset = when the sound of demo time T is heard minus when the picture of T is first shown;
positive means the sound is late. Each event is a recorded picture that changed and matches one
reference frame far better than any other.
"""
import argparse
import json
import subprocess
import sys
import wave
from pathlib import Path

import numpy as np

# The demo's screen size and the music's start (demo time, ms), set from the timeline.
SIDE = None
MUSIC_START = None


def read_timeline(path):
    """The screen's size and the music's start from zentrova-capture --timeline's lines."""
    values = {}
    for line in Path(path).read_text().splitlines():
        words = line.split()
        if words and words[0] in ("screen", "music_start"):
            values[words[0]] = [int(w) for w in words[1:]]
    if "screen" not in values or "music_start" not in values:
        sys.exit(f"av_sync_match: {path} does not give the screen and the music's start")
    return tuple(values["screen"][:2]), values["music_start"][0]


def probe(path, stream):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
         "stream=start_time,sample_rate,width,height,r_frame_rate:frame=pts_time,best_effort_timestamp_time",
         "-of", "json", str(path)], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def decode(args):
    return subprocess.run(["ffmpeg", "-v", "error", *args], check=True,
                          capture_output=True).stdout


def picture_area(path, width, height, end_picture):
    """Where the demo's picture sits in the recording: the whole multiple of 320x240, inside the
    box in which the recording changes, that best shows the end picture in the run's second half
    (a page goes back to its prompt after the end)."""
    raw = decode(["-i", str(path), "-vf", "fps=4,format=gray", "-f", "rawvideo", "-"])
    frames = np.frombuffer(raw, np.uint8).reshape(-1, height, width)
    # The middle half of the run: a browser's window drawing itself at the start, or a desktop
    # going back to black at the end, changes more than the picture.
    middle = frames[len(frames) // 4:len(frames) * 3 // 4]
    spread = middle.max(axis=0).astype(int) - middle.min(axis=0)
    moving = spread > 40
    rows = np.nonzero(moving.any(axis=1))[0]
    cols = np.nonzero(moving.any(axis=0))[0]
    scale = max(1, min((cols[-1] + 1 - cols[0]) // SIDE[0], (rows[-1] + 1 - rows[0]) // SIDE[1]))
    w, h = SIDE[0] * scale, SIDE[1] * scale
    centre = scale // 2
    best = None
    for frame in frames[len(frames) // 2::2]:
        for y in range(rows[0], rows[-1] + 2 - h):
            for x in range(cols[0], cols[-1] + 2 - w):
                seen = frame[y + centre:y + h:scale, x + centre:x + w:scale].astype(int)
                distance = np.abs(seen - end_picture).mean()
                if best is None or distance < best[0]:
                    best = (distance, x, y)
    return best[1], best[2], w, h


def recorded_pictures(path, info, end_picture):
    stream = info["streams"][0]
    width, height = stream["width"], stream["height"]
    x, y, w, h = picture_area(path, width, height, end_picture)
    # Each screen pixel of the demo is a block of the scaled picture: sample block centres.
    raw = decode(["-i", str(path), "-vf",
                  f"crop={w}:{h}:{x}:{y},scale={SIDE[0]}:{SIDE[1]}:flags=neighbor,format=gray",
                  "-fps_mode", "passthrough", "-f", "rawvideo", "-"])
    frames = np.frombuffer(raw, np.uint8).reshape(-1, SIDE[1], SIDE[0])
    # The screen is grabbed at a steady rate and each grab stamped as it is taken: a picture is
    # grabbed on average half a grab's time after it was put on the screen.
    num, den = (int(v) for v in stream["r_frame_rate"].split("/"))
    half_grab = den / num / 2
    times = [float(f.get("pts_time") or f["best_effort_timestamp_time"]) - half_grab
             for f in info["frames"]]
    return np.array(times[:len(frames)]), frames[:len(times)], (x, y, w, h)


def reference_pictures(folder):
    names = sorted(Path(folder).glob("t*.png"))
    raw = decode(["-pattern_type", "glob", "-i", str(Path(folder) / "t*.png"),
                  "-vf", "format=gray", "-f", "rawvideo", "-"])
    frames = np.frombuffer(raw, np.uint8).reshape(-1, SIDE[1], SIDE[0])
    return np.array([int(n.stem[1:]) for n in names]), frames


def read_wav(path):
    with wave.open(str(path)) as wav:
        rate = wav.getframerate()
        data = np.frombuffer(wav.readframes(wav.getnframes()), np.int16)
    return rate, data.reshape(-1, 2).mean(axis=1) / 32768.0


def sound_clock(path):
    """The recorded sound's time at each second of its samples. The recorder stamps each block of
    samples as it reads it: its first stamps come while its filter settles, single stamps jitter,
    and a starved recorder loses samples, which moves every later stamp for good. So each block's
    start is taken as its place in the samples plus the median, over a few seconds around it, of
    stamp minus place. The places come from the blocks' sample counts: the container's durations
    are rounded to the millisecond."""
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
         "frame=pts_time,nb_samples", "-of", "csv=p=0", str(path)],
        check=True, capture_output=True, text=True).stdout
    blocks = np.array([[float(v) for v in line.split(",")[:2]]
                       for line in out.splitlines() if line.count(",") >= 1])
    rate = int(probe(path, "a:0")["streams"][0]["sample_rate"])
    starts = np.concatenate([[0.0], np.cumsum(blocks[:, 1])[:-1]]) / rate
    anchors = blocks[:, 0] - starts
    reach = min(40, (len(anchors) - 1) // 2)
    padded = np.pad(anchors, reach, mode="edge")
    settled = np.median(np.lib.stride_tricks.sliding_window_view(padded, 2 * reach + 1), axis=1)

    def time_of(seconds):
        k = max(0, np.searchsorted(starts, seconds, "right") - 1)
        return settled[k] + seconds
    return time_of


def best_match(piece, reference, energy, lo, hi):
    """Where in reference[lo:hi] the piece matches best, and how well (normalised, up to 1)."""
    window = len(piece)
    segment = reference[lo:hi]
    if len(segment) < window:
        return None, 0.0
    size = 1 << int(np.ceil(np.log2(len(segment) + window)))
    corr = np.fft.irfft(np.fft.rfft(segment, size) * np.conj(np.fft.rfft(piece, size)), size)
    count = len(segment) - window + 1
    corr = corr[:count]
    norms = np.sqrt(energy[lo + window:lo + window + count] - energy[lo:lo + count]) + 1e-9
    score = corr / norms / np.sqrt(np.sum(piece ** 2))
    best = int(np.argmax(score))
    return lo + best, float(score[best])


def sound_map(recording, time_of, reference, rate):
    """(recording time, demo time of the sound heard then), one pair a half second. The music
    repeats itself, so the first lag comes from eight seconds at once, and each window after it
    is looked for near the lag before it, further only when it is not found there."""
    energy = np.concatenate([[0.0], np.cumsum(reference ** 2)])
    long_start = len(recording) // 4
    found, _ = best_match(recording[long_start:long_start + 8 * rate], reference, energy, 0,
                          len(reference))
    lag = found - long_start
    window = rate // 2
    pairs = []
    for start in range(0, len(recording) - window, window):
        piece = recording[start:start + window]
        if np.sqrt(np.mean(piece ** 2)) < 1e-3:
            continue
        for reach in (0.4, 2.5):
            lo = max(0, start + lag - int(reach * rate))
            hi = min(len(reference), start + lag + int(reach * rate) + window)
            found, score = best_match(piece, reference, energy, lo, hi)
            if found is not None and score >= 0.7:
                break
        if found is None or score < 0.7:
            continue
        lag = found - start
        pairs.append((time_of((start + window / 2) / rate),
                      MUSIC_START + (found + window / 2) * 1000.0 / rate))
    return np.array(pairs)


def picture_events(times, frames, ref_times, ref_frames, sound):
    """(recording time, demo time) of each recorded picture that changed and matches clearly.
    A browser may draw every picture a little off the capture's (Firefox rounds some colours
    otherwise): that floor, the least distance most pictures have, is taken off before the best
    match is compared with its rivals."""
    small = frames[:, ::2, ::2].astype(np.int16)
    refs = ref_frames[:, ::2, ::2].astype(np.int16)
    candidates = []
    for i in range(1, len(small)):
        if np.abs(small[i] - small[i - 1]).mean() < 0.05:
            continue
        guess = np.interp(times[i], sound[:, 0], sound[:, 1])
        near = np.nonzero(np.abs(ref_times - guess) < 1500)[0]
        if len(near) < 3:
            continue
        distance = np.abs(refs[near] - small[i]).mean(axis=(1, 2))
        order = np.argsort(distance)
        best = near[order[0]]
        rivals = [k for k in order[1:] if abs(ref_times[near[k]] - ref_times[best]) > 8]
        if rivals:
            candidates.append((i, best, distance[order[0]], distance[rivals[0]]))
    if not candidates:
        return np.array([])
    floor = np.percentile([c[2] for c in candidates], 10)
    events = []
    for i, best, best_distance, rival_distance in candidates:
        if max(best_distance - floor, 0) * 3 > rival_distance - floor:
            continue
        if events and events[-1][1] >= ref_times[best]:
            continue  # the same picture again, or an earlier one: not the first showing
        events.append((times[i], ref_times[best]))
    return np.array(events)


def main():
    global SIDE, MUSIC_START
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--timeline", required=True)
    parser.add_argument("recording")
    parser.add_argument("frames_dir")
    parser.add_argument("wav_path")
    args = parser.parse_args()
    SIDE, MUSIC_START = read_timeline(args.timeline)
    recording, frames_dir, wav_path = args.recording, args.frames_dir, args.wav_path
    video = probe(recording, "v:0")
    rate, reference = read_wav(wav_path)
    raw = decode(["-i", recording, "-map", "0:a:0", "-ac", "1", "-ar", str(rate), "-f", "f32le",
                  "-"])
    heard = np.frombuffer(raw, np.float32).astype(np.float64)
    sound = sound_map(heard, sound_clock(recording), reference, rate)
    if len(sound) < 4:
        sys.exit("av_sync_match: the recording's sound matches the music nowhere")
    ref_times, ref_frames = reference_pictures(frames_dir)
    times, frames, area = recorded_pictures(recording, video, ref_frames[-1].astype(int))
    events = picture_events(times, frames, ref_times, ref_frames, sound)
    if len(events) < 4:
        sys.exit("av_sync_match: too few pictures match the capture's frames")
    # The sound of the picture's demo time T is heard when the sound map reaches T.
    heard_at = np.interp(events[:, 1], sound[:, 1], sound[:, 0])
    offsets = (heard_at - events[:, 0]) * 1000.0
    print(f"picture at {area[2]}x{area[3]}+{area[0]}+{area[1]}, {len(sound)} sound windows")
    for (shown, demo_time), offset in zip(events, offsets):
        print(f"event demo time {int(demo_time):6d}  shown {shown - times[0]:8.3f} s  "
              f"offset {offset:+8.1f} ms")
    quarter = max(1, len(offsets) // 4)
    change = np.median(offsets[-quarter:]) - np.median(offsets[:quarter])
    low, high = np.percentile(offsets, [5, 95])
    print(f"events {len(offsets)}: median {np.median(offsets):+.1f} ms, range "
          f"{offsets.min():+.1f} .. {offsets.max():+.1f} ms (5%-95%: {low:+.1f} .. {high:+.1f}), "
          f"sd {offsets.std():.1f} ms, change over the run {change:+.1f} ms")


if __name__ == "__main__":
    main()
