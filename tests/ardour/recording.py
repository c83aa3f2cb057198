"""Reads 32-bit float WAV files: the project's host renders and the recordings of the tap
(output_tap.lua) that the Ardour sessions write, and judges a recording as a roll's output.

A recording holds transport positions 0 to its length, and in its "tap " chunk what the tap counted
("key=value" words): first and end (the positions the roll covered), jumps (cycles that did not
start where the previous one ended), channels, out_of_range (samples not finite or beyond the
bound, rolling or not) with bad_position, bad_channel, bad_value and bad_rolling of the first of
them.
"""
import array
import struct
import sys

FLOAT_GUID_TAIL = b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"


class Recording:
    def __init__(self, rate, channels, samples, facts):
        self.rate = rate
        self.channels = channels
        self.samples = samples  # interleaved
        self.facts = facts  # the tap's counts; empty for a file without a "tap " chunk

    @property
    def frames(self):
        return len(self.samples) // self.channels

    def channel(self, c):
        return self.samples[c::self.channels]


def read_wav(path):
    """Returns the Recording in a 32-bit float WAV file."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a RIFF WAVE file")
    fmt = samples = None
    facts = {}
    pos = 12
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = body
        elif cid == b"data":
            samples = body
        elif cid == b"tap ":
            facts = dict(word.split("=", 1) for word in body.decode("ascii").split())
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: missing fmt or data chunk")
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", fmt)
    is_float = tag == 3 or (tag == 0xFFFE and len(fmt) >= 40 and fmt[24:26] == b"\x03\x00"
                            and fmt[26:40] == FLOAT_GUID_TAIL)
    if not is_float or bits != 32:
        sys.exit(f"{path}: expected 32-bit float samples (format tag {tag}, {bits} bits)")
    values = array.array("f")
    values.frombytes(samples[:len(samples) - len(samples) % 4])
    if sys.byteorder != "little":
        values.byteswap()
    return Recording(rate, channels, values, facts)


def read_float_wav(path):
    """Returns (rate, channels, interleaved samples) of a 32-bit float WAV."""
    r = read_wav(path)
    return r.rate, r.channels, r.samples


def read_recording(path, frames, label):
    """Reads the tap's recording of a roll of FRAMES and returns (Recording, faults): what shows that
    the plug-in's output held a sample out of range or that the roll did not cover every position
    from 0 once."""
    r = read_wav(path)
    f = r.facts
    if not f:
        return r, [f"{label}: {path} is no recording of the tap"]
    faults = []
    count = int(f["out_of_range"])
    if count:
        where = ("at frame " if f["bad_rolling"] == "1" else "while the transport stood at frame ") + f["bad_position"]
        what = "1 sample" if count == 1 else f"{count} samples"
        faults.append(f"{label}: {what} not finite or beyond +-{f['bound']}; the first {where}, "
                      f"channel {f['bad_channel']}: {f['bad_value']}")
    if int(f["first"]) != 0:
        faults.append(f"{label}: the roll started at frame {f['first']}, not 0")
    if int(f["jumps"]):
        faults.append(f"{label}: the transport jumped during the roll ({f['jumps']} cycles did not start where "
                      f"the one before ended)")
    if int(f["end"]) < frames or r.frames != frames:
        faults.append(f"{label}: the recording covers {min(int(f['end']), r.frames)} frames of the {frames} rolled")
    return r, faults
