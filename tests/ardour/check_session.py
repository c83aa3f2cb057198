#!/usr/bin/env python3
"""Checks what the headless Ardour sessions of plugin_session.lua listed and recorded.

  check_session.py params vst3|vst2 LOG SESSION_FILE
  check_session.py steps-wav SCHEDULE_LUA SECONDS OUT_WAV          (the level steps, as Ardour plays them)
  check_session.py write LOG SCHEDULE_LUA SECONDS WAV HOST_IN_WAV HOST_OUT_WAV
  check_session.py read LOG SCHEDULE_LUA WAV HOST_IN_WAV HOST_OUT_WAV
  check_session.py sidechain SCHEDULE_LUA TONE_LUA WAV
  check_session.py strip SESSION_FILE                              (removes Ardour's own parameter values)
  check_session.py reload SAVE_LOG RELOAD_LOG SAVED_WAV RELOADED_WAV
  check_session.py preset BEFORE_SESSION_FILE SESSION_FILE VST2HOST PLUGIN

Each WAV is the recording of the plug-in's output by the tap right after it (recording.py).
Levels are RMS over the later part of each 3 s passage, where a ride has settled.
"""
import array
import base64
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from check_ride import WINDOW, read_schedule
from recording import read_float_wav, read_recording

RATE = 48000
# The generator's tone of the first channel, and its table of one period.
STEPS_FREQUENCY = 1000

# What Ardour 7.3 lists: the parameters a host may automate, in index order. It leaves out the
# three the plug-in marks as not automatable ("GUI Scale", "Toggle Tooltips", "Online Update Check").
ARDOUR_PARAMETERS = [
    "Out:Gain", "Power Off/On", "Link A/R Off/On", "Attack ms", "Release ms", "Auto Release Off/On",
    "Target Level dB", "Output Gain dB", "VUMeter Mode", "Noise Level dB", "Link Min/Max Off/On",
    "Min Gain dB", "Max Gain dB", "Idle Gain dB", "PreDelay Off/On", "PreFilter Mode", "LowCut Hz",
    "HighCut Hz", "Filter Focus Off/On", "Gain Automation Mode", "Side Chain Mode",
]
# Every parameter, in index order. Ardour lists all of them for VST2 (without a VST3-style flag to
# leave some out); "Gain Automation Mode" and the like are whole there, not cut to 7 characters.
ALL_PARAMETERS = ["GUI Scale", "Toggle Tooltips"] + ARDOUR_PARAMETERS + ["Online Update Check"]
# The default gain range of the rider.
MIN_GAIN_DB = -6.0
MAX_GAIN_DB = 6.0

class Checks:
    def __init__(self, label):
        self.label = label
        self.failures = []

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)

    def verdict(self, success):
        if self.failures:
            print(f"{self.label}: FAILED")
            for f in self.failures:
                print(f"  - {f}")
            return 1
        print(f"{self.label}: {success}")
        return 0


def session_lines(log, key):
    """The fields of the log's "session: KEY ..." lines."""
    rows = []
    for line in open(log, encoding="utf-8", errors="replace"):
        if line.startswith("session: " + key + " "):
            rows.append(line[len("session: " + key + " "):].rstrip("\n"))
    return rows


def windows(schedule, seconds=None):
    """Per passage: (index, kind, first sample, end sample) of its measured window."""
    start = 0.0
    out = []
    for i, (length, _, kind) in enumerate(schedule):
        if seconds is not None and start + length > seconds + 1e-9:
            break
        out.append((i, kind, round((start + WINDOW[0] * length) * RATE), round((start + WINDOW[1] * length) * RATE)))
        start += length
    return out


def steps_signal(schedule, seconds):
    """The generator's first channel: a sine whose RMS steps per passage, from sample 0."""
    period = round(RATE / STEPS_FREQUENCY)
    unit = array.array("f", [math.sin(2 * math.pi * s / period) for s in range(period)])
    frames = round(seconds * RATE)
    x = array.array("f", bytes(4 * frames))
    start = 0
    for length, level_db, _ in schedule:
        end = min(frames, start + round(length * RATE))
        amp = array.array("f", [math.sqrt(2) * 10 ** (level_db / 20)])[0]
        for n in range(start, end):
            x[n] = array.array("f", [unit[n % period] * amp])[0]
        start = end
    return x


def tone_level(tone_lua):
    text = open(tone_lua, encoding="utf-8").read()
    m = re.search(r"local level_db = (-?[\d.]+)", text)
    if not m:
        sys.exit(f"no level in {tone_lua}")
    return float(m.group(1))


def rms_db(x, channels, a, b, channel=0):
    v = x[a * channels + channel:b * channels:channels]
    p = math.fsum(s * s for s in v) / max(len(v), 1)
    return 10 * math.log10(p) if p > 0 else float("-inf")


def write_wav(path, samples):
    data = samples.tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, RATE, RATE * 4, 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def check_params(plugin_type, log, session_file):
    c = Checks("parameters in Ardour")
    expected = ARDOUR_PARAMETERS if plugin_type == "vst3" else ALL_PARAMETERS
    names = [row.split(" ", 1)[1] for row in session_lines(log, "param")]
    c.check(names == expected, f"Ardour lists {names}, expected {expected}")
    # Each automation lane carries its parameter's name.
    lanes = dict(row.split(" ", 1) for row in session_lines(log, "lane"))
    c.check([lanes.get(str(i)) for i in range(len(names))] == names,
            f"Ardour's automation lanes are named {lanes}, expected {names}")
    # The saved session keeps every parameter control of the plug-in under its whole name.
    stored = []
    for processor in ET.parse(session_file).getroot().iter("Processor"):
        if processor.get("name") == "Ferrolun2":
            stored += [e.get("name") for e in processor.iter("Controllable") if e.get("parameter") is not None]
    c.check(set(names) <= set(stored) and set(stored) <= set(ALL_PARAMETERS),
            f"the session file stores the controls {stored}, expected {names}")
    return c.verdict(f"Ardour lists the {len(names)} parameters by their whole names, in its automation "
                     f"lanes and its session file")


def check_write(log, schedule_lua, seconds, wav, host_in, host_out):
    c = Checks("Write mode in Ardour")
    _, faults = read_recording(wav, round(seconds * RATE), "the plug-in's output")
    for f in faults:
        c.check(False, f)
    events = [tuple(map(float, row.split())) for row in session_lines(log, "event")]
    reads = int(session_lines(log, "reads")[0]) if session_lines(log, "reads") else 0
    schedule = read_schedule(schedule_lua)
    # The plug-in writes every 50 ms (a gain that holds still may send nothing new); Ardour records
    # each edit it gets while rolling.
    c.check(len(events) >= 0.4 * seconds / 0.05,
            f"{len(events)} automation events over {seconds} s of rolling ({reads} reads), expected one per 50 ms")
    c.check(all(events[i][0] <= events[i + 1][0] for i in range(len(events) - 1)), "events out of time order")
    _, _, x_in = read_float_wav(host_in)
    _, ch, x_out = read_float_wav(host_out)
    curve = [tuple(map(float, row.split())) for row in session_lines(log, "curve")]
    print(f"  {'#':>2} {'passage':<12} {'host ride':>9} {'recorded':>9} {'spread':>6}")
    for i, kind, a, b in windows(schedule, seconds):
        host = rms_db(x_out, ch, a, b) - rms_db(x_in, 1, a, b)
        inside = [v for t, v in curve if a <= t < b]
        if not inside:
            c.check(False, f"passage {i + 1}: no recorded curve")
            continue
        recorded = sum(inside) / len(inside)
        print(f"  {i + 1:>2} {kind:<12} {host:>+9.2f} {recorded:>+9.2f} {max(inside) - min(inside):>6.2f}")
        c.check(abs(recorded - host) <= 0.3,
                f"passage {i + 1} ({kind}): recorded Out:Gain {recorded:+.2f} dB, the host's ride {host:+.2f} dB")
        c.check(max(inside) - min(inside) <= 0.5,
                f"passage {i + 1} ({kind}): the recorded gain wanders from {min(inside):+.2f} to {max(inside):+.2f}")
    return c.verdict("the recorded Out:Gain follows the ride the project's host computes on the same signal")


def check_read(log, schedule_lua, wav, host_in, host_out):
    c = Checks("Read mode in Ardour")
    (t0, v0), (t1, v1) = [tuple(map(float, row.split())) for row in session_lines(log, "drawn")]
    schedule = read_schedule(schedule_lua)
    dry = steps_signal(schedule, sum(p[0] for p in schedule))
    recording, faults = read_recording(wav, len(dry), "the plug-in's output")
    for f in faults:
        c.check(False, f)
    ch, wet = recording.channels, recording.samples
    _, _, x_in = read_float_wav(host_in)
    _, host_ch, x_out = read_float_wav(host_out)
    for i, kind, a, b in windows(schedule):
        gain = rms_db(wet, ch, a, b) - rms_db(dry, 1, a, b)
        host = rms_db(x_out, host_ch, a, b) - rms_db(x_in, 1, a, b)
        drawn = v0 + ((a + b) / 2 - t0) / (t1 - t0) * (v1 - v0)
        print(f"  passage {i + 1} ({kind}): drawn {drawn:+.2f} dB, rendered {gain:+.2f} dB, the host {host:+.2f} dB")
        c.check(abs(gain - drawn) <= 0.3, f"passage {i + 1}: rendered gain {gain:+.2f} dB, drawn {drawn:+.2f}")
        # Ardour runs the plug-in on the curve's first value before the roll starts; the host does
        # not, so the two agree once the first rise has settled.
        c.check(i == 0 or abs(gain - host) <= 0.1,
                f"passage {i + 1}: rendered gain {gain:+.2f} dB, the host's {host:+.2f}")
    return c.verdict("the rendered audio follows the drawn Out:Gain curve as the project's host renders it")


def check_sidechain(schedule_lua, tone_lua, wav):
    c = Checks("side-chain Follow in Ardour")
    schedule = read_schedule(schedule_lua)
    level = tone_level(tone_lua)
    recording, faults = read_recording(wav, round(sum(p[0] for p in schedule) * RATE), "the plug-in's output")
    for f in faults:
        c.check(False, f)
    ch, wet = recording.channels, recording.samples
    levels = {i: p[1] for i, p in enumerate(schedule)}
    for i, kind, a, b in windows(schedule):
        gain = rms_db(wet, ch, a, b) - level
        # Follow: the tone is brought to the key's level within the gain range; a key below the
        # noise level leaves the idle gain.
        want = 0.0 if kind == "below_noise" else min(MAX_GAIN_DB, max(MIN_GAIN_DB, levels[i] - level))
        print(f"  key passage {i + 1} ({kind}, {levels[i]:+.1f} dBFS): tone gain {gain:+.2f} dB, expected {want:+.2f}")
        c.check(abs(gain - want) <= 0.3, f"key passage {i + 1} ({kind}): gain {gain:+.2f} dB, expected {want:+.2f}")
    return c.verdict("the steady tone was ridden to the key's level steps")


def strip(session_file):
    tree = ET.parse(session_file)
    removed = 0
    for proc in tree.iter("Processor"):
        if proc.get("name") != "Ferrolun2":
            continue
        for child in list(proc):
            if child.tag == "Controllable" and child.get("parameter") is not None:
                proc.remove(child)
                removed += 1
            elif child.tag in ("vst3", "lxvst"):
                for port in list(child):
                    if port.tag == "Port":
                        child.remove(port)
                        removed += 1
                if child.find("chunk") is None:
                    sys.exit("the plug-in's state in the session has no chunk")
    if removed == 0:
        sys.exit(f"no parameter values of the plug-in found in {session_file}")
    tree.write(session_file, encoding="UTF-8", xml_declaration=True)
    print(f"removed {removed} stored parameter values; the plug-in's chunk stays")
    return 0


def check_reload(save_log, reload_log, saved_wav, reloaded_wav):
    c = Checks("reloaded session")
    def values(log, key):
        return {row.split(" = ")[0]: float(row.split(" = ")[1]) for row in session_lines(log, key)}
    wanted, saved, reloaded = values(save_log, "set"), values(save_log, "setting"), values(reload_log, "setting")
    c.check(len(wanted) >= 5, f"the save session set only {len(wanted)} settings")
    for name, value in wanted.items():
        c.check(name in saved and abs(saved[name] - value) <= 1e-3, f"{name} was {saved.get(name)} when saved, set to {value}")
        c.check(name in reloaded and abs(reloaded[name] - saved.get(name, value)) <= 1e-5,
                f"{name} is {reloaded.get(name)} after reloading, saved as {saved.get(name)}")
    rolled = session_lines(save_log, "rolled")
    frames = int(rolled[0].split()[0]) if rolled else 0
    before, faults = read_recording(saved_wav, frames, "the saved session's output")
    after, more_faults = read_recording(reloaded_wav, frames, "the reloaded session's output")
    for f in faults + more_faults:
        c.check(False, f)
    c.check(before.channels == after.channels and len(before.samples) == len(after.samples),
            "the two recordings differ in shape")
    # Every channel the plug-in writes, compared at the same transport positions.
    x, y, ch = before.samples, after.samples, before.channels
    worst = max(range(min(len(x), len(y))), key=lambda i: abs(x[i] - y[i]), default=None)
    diff = abs(x[worst] - y[worst]) if worst is not None else float("inf")
    peak = max((abs(v) for v in x), default=0.0)
    print(f"  largest sample difference {diff:.3g} (peak {peak:.3f})")
    c.check(peak > 0.01, "the saved session's output is silent")
    c.check(diff <= 1e-5, f"the reloaded session renders other audio: the largest difference {diff:.3g} at frame "
            f"{worst // ch}, channel {worst % ch} (saved {x[worst]:.9g}, reloaded {y[worst]:.9g})"
            if worst is not None else "the reloaded session renders no audio")
    return c.verdict("the reloaded session has the saved settings and renders the same audio")


def plugin_values(session_file, host, plugin):
    """The VST2 plug-in's stored controllable values in the session file, and the values the plug-in
    itself has once its saved chunk is loaded in the project's host, both by parameter index."""
    processors = [p for p in ET.parse(session_file).getroot().iter("Processor") if p.get("name") == "Ferrolun2"]
    if len(processors) != 1 or processors[0].find("lxvst/chunk") is None:
        sys.exit(f"{session_file} holds no single Ferrolun2 with a chunk")
    stored = {int(e.get("parameter")): float(e.get("value"))
              for e in processors[0].iter("Controllable") if e.get("parameter") is not None}
    with tempfile.TemporaryDirectory() as folder:
        chunk = os.path.join(folder, "chunk")
        with open(chunk, "wb") as f:
            f.write(base64.b64decode(processors[0].find("lxvst/chunk").text))
        info = subprocess.run([host, "info", plugin, "--load-chunk", chunk], capture_output=True, text=True)
    if info.returncode != 0:
        sys.exit(f"the project's host did not load the chunk of {session_file}:\n{info.stdout}{info.stderr}")
    values = {int(m.group(1)): (m.group(2), float(m.group(3)))
              for m in re.finditer(r'^  \[(\d+)\] "([^"]*)".* value (\S+)', info.stdout, re.M)}
    return stored, values


def check_preset(before_file, session_file, host, plugin):
    c = Checks("a preset recalled in Ardour's GUI")
    _, before = plugin_values(before_file, host, plugin)
    stored, after = plugin_values(session_file, host, plugin)
    c.check(len(after) == len(ALL_PARAMETERS), f"the host lists {len(after)} parameters, expected {len(ALL_PARAMETERS)}")
    # The host prints values to 6 significant digits.
    changed = [i for i in after if abs(after[i][1] - before.get(i, ("", after[i][1]))[1]) > 1e-5]
    c.check(changed, "the plug-in's values did not change: the click on the editor's next button recalled no preset")
    for i, (name, value) in sorted(after.items()):
        c.check(i in stored, f"Ardour saved no controllable for [{i}] {name}")
        c.check(i not in stored or abs(stored[i] - value) <= 1e-5,
                f"Ardour keeps [{i}] {name} at {stored.get(i)}, the plug-in has {value}"
                + (" (the preset changed it)" if i in changed else ""))
    names = ", ".join(after[i][0] for i in changed)
    return c.verdict(f"Ardour keeps the plug-in's {len(after)} values, among them the {len(changed)} the preset "
                     f"changed ({names})")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    task, args = sys.argv[1], sys.argv[2:]
    if task == "params" and len(args) == 3:
        return check_params(*args)
    if task == "steps-wav" and len(args) == 3:
        write_wav(args[2], steps_signal(read_schedule(args[0]), float(args[1])))
        return 0
    if task == "write" and len(args) == 6:
        return check_write(args[0], args[1], float(args[2]), *args[3:])
    if task == "read" and len(args) == 5:
        return check_read(*args)
    if task == "sidechain" and len(args) == 3:
        return check_sidechain(*args)
    if task == "strip" and len(args) == 1:
        return strip(*args)
    if task == "reload" and len(args) == 4:
        return check_reload(*args)
    if task == "preset" and len(args) == 4:
        return check_preset(*args)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
