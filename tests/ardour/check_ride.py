#!/usr/bin/env python3
"""Checks that Ferrolun2 rode the level-step signal in an Ardour session toward its target.

  check_ride.py SCHEDULE_LUA DRY_WAV WET_WAV CHANNELS LABEL

The dry recording is what the tap right before the plug-in kept of the roll, the wet one what the
tap right after it kept (default settings: target -18 dB, gain range -6..+6 dB, idle gain 0 dB below
target + noise level). Levels are RMS over the later part of each passage, where the ride has settled.
"""
import math
import re
import sys

from recording import read_recording

MIN_GAIN_DB = -6.0
MAX_GAIN_DB = 6.0
TOLERANCE_DB = 0.5
# A rider must move the level at least this much toward the target.
LEAST_RIDE_DB = 1.0
# The level spread between loud and quiet passages must shrink at least this much.
LEAST_SPREAD_CUT_DB = 3.0
# Where in each passage the level is measured (fractions of its length).
WINDOW = (0.5, 0.95)
DRY_MATCH_DB = 0.25
STEREO_LINK_DB = 0.1

def read_schedule(path):
    text = open(path, encoding="utf-8").read()
    block = re.search(r"BEGIN PASSAGES(.*?)END PASSAGES", text, re.S)
    if not block:
        sys.exit(f"no passage schedule in {path}")
    passages = [(float(s), float(db), kind)
                for s, db, kind in re.findall(r'\{\s*([\d.]+)\s*,\s*(-?[\d.]+)\s*,\s*"(\w+)"\s*\}', block.group(1))]
    if not passages:
        sys.exit(f"empty passage schedule in {path}")
    return passages


def rms_db(values, channels, channel, start, end):
    x = values[start * channels + channel:end * channels:channels]
    if len(x) == 0:
        return float("nan")
    power = math.fsum(v * v for v in x) / len(x)
    return 10.0 * math.log10(power) if power > 0 else float("-inf")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    schedule_path, dry_path, wet_path, channels, label = sys.argv[1:]
    channels = int(channels)
    passages = read_schedule(schedule_path)
    rate = 48000
    total = round(sum(p[0] for p in passages) * rate)
    dry_rec, dry_faults = read_recording(dry_path, total, f"{label} (before the plug-in)")
    wet_rec, wet_faults = read_recording(wet_path, total, f"{label} (the plug-in's output)")
    failures = dry_faults + wet_faults

    def check(ok, message):
        if not ok:
            failures.append(message)

    if dry_rec.rate != rate or wet_rec.rate != rate:
        sys.exit(f"{label}: recordings at {dry_rec.rate} / {wet_rec.rate} Hz, expected {rate}")
    if dry_rec.channels < channels or wet_rec.channels < channels:
        sys.exit(f"{label}: recordings have {dry_rec.channels} / {wet_rec.channels} channels, expected at least {channels}")
    dry_ch, dry = dry_rec.channels, dry_rec.samples
    wet_ch, wet = wet_rec.channels, wet_rec.samples

    print(f"{label}: RMS (dBFS) from {WINDOW[0]:.0%} to {WINDOW[1]:.0%} of each passage; gain = out - in")
    print(f"  {'#':>2} {'passage':<12} {'sched':>7} {'ch':>2} {'in':>8} {'out':>8} {'gain':>7}")
    start_s = 0.0
    levels = []  # per passage: (kind, [in per channel], [out per channel])
    for i, (seconds, level_db, kind) in enumerate(passages):
        a = round((start_s + WINDOW[0] * seconds) * rate)
        b = round((start_s + WINDOW[1] * seconds) * rate)
        start_s += seconds
        ins = [rms_db(dry, dry_ch, c, a, b) for c in range(channels)]
        outs = [rms_db(wet, wet_ch, c, a, b) for c in range(channels)]
        levels.append((kind, ins, outs))
        for c in range(channels):
            gain = outs[c] - ins[c]
            print(f"  {i + 1:>2} {kind:<12} {level_db:>7.2f} {c:>2} {ins[c]:>8.2f} {outs[c]:>8.2f} {gain:>+7.2f}")
            where = f"passage {i + 1} ({kind}) channel {c}"
            # The plug-in must get the scheduled signal, or nothing else means anything.
            check(abs(ins[c] - level_db) <= DRY_MATCH_DB,
                  f"{where}: dry level {ins[c]:.2f} dBFS, scheduled {level_db:.2f}")
            if kind == "loud":
                check(MIN_GAIN_DB - TOLERANCE_DB <= gain <= -LEAST_RIDE_DB,
                      f"{where}: gain {gain:+.2f} dB, expected between {MIN_GAIN_DB - TOLERANCE_DB:+.1f} and {-LEAST_RIDE_DB:+.1f}")
            elif kind == "quiet":
                check(LEAST_RIDE_DB <= gain <= MAX_GAIN_DB + TOLERANCE_DB,
                      f"{where}: gain {gain:+.2f} dB, expected between {LEAST_RIDE_DB:+.1f} and {MAX_GAIN_DB + TOLERANCE_DB:+.1f}")
            elif kind == "very_loud":
                # Far above target: the ride stops at the minimum gain.
                check(abs(gain - MIN_GAIN_DB) <= TOLERANCE_DB,
                      f"{where}: gain {gain:+.2f} dB, expected the minimum {MIN_GAIN_DB:+.1f} dB")
            elif kind == "very_quiet":
                check(abs(gain - MAX_GAIN_DB) <= TOLERANCE_DB,
                      f"{where}: gain {gain:+.2f} dB, expected the maximum {MAX_GAIN_DB:+.1f} dB")
            elif kind == "below_noise":
                # Below target + noise level the rider holds its idle gain instead of boosting.
                check(abs(gain) <= TOLERANCE_DB, f"{where}: gain {gain:+.2f} dB, expected the idle gain 0 dB")
            else:
                sys.exit(f"unknown passage kind {kind}")
        if channels == 2:
            # One gain for both channels: the ride is linked.
            check(abs((outs[0] - ins[0]) - (outs[1] - ins[1])) <= STEREO_LINK_DB,
                  f"passage {i + 1} ({kind}): left and right gains differ")

    def mean_level(kinds, which):
        values = [lv[which][c] for lv in levels if lv[0] in kinds for c in range(channels)]
        return sum(values) / len(values) if values else None

    for loud, quiet in (("loud", "quiet"), ("very_loud", "very_quiet")):
        levels_in = [mean_level({loud}, 1), mean_level({quiet}, 1)]
        if None in levels_in:
            continue
        in_spread = levels_in[0] - levels_in[1]
        out_spread = mean_level({loud}, 2) - mean_level({quiet}, 2)
        print(f"  spread {loud} - {quiet}: in {in_spread:.2f} dB, out {out_spread:.2f} dB")
        check(out_spread <= in_spread - LEAST_SPREAD_CUT_DB,
              f"spread {loud} - {quiet}: out {out_spread:.2f} dB, expected at most {in_spread - LEAST_SPREAD_CUT_DB:.2f}")

    if failures:
        print(f"{label}: FAILED")
        for f in failures:
            print(f"  - {f}")
        return 1
    print(f"{label}: the rider brought loud and quiet passages toward the target within its gain range")
    return 0


if __name__ == "__main__":
    sys.exit(main())
