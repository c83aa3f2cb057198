#!/usr/bin/env python3
"""Writes seeds of the shapes that once got past the nesting guard or took quadratic time, and a
preset padded to the cap of what the target reads (so that the fuzzer mutates inputs of every size
up to it), into a corpus folder: as preset files (kind "preset") or inside a state chunk ("state").
They are made here rather than kept in the repository."""
import struct
import sys

folder, kind = sys.argv[1], sys.argv[2]
head = (b'<?xml version="1.0" ?>\n<PresetXMLTree version="1"><PluginVendor>Korvel</PluginVendor>'
        b'<PluginName>Ferrolun2</PluginName><PluginVersion>v2.0.19</PluginVersion>'
        b'<Preset name="Large"><Parameter>')
tail = b'</Parameter></Preset></PresetXMLTree>\n'
param = b'<Param name="Attack ms" val="50"'
texts = {
    'closing-tags-then-openings': b'</a>' * 20000 + b'<a>' * 40000,
    'deep-in-a-param': head + param + b'>' + b'<a>' * 60000 + tail,
    'many-attributes': head + param + b''.join(b' a%d="1"' % i for i in range(30000)) + b' />' + tail,
    'many-elements': head + b'<Param name="Attack ms" val="5" />' * 20000 + tail,
}
cap = 1024 * 1024 if kind == 'state' else 4 * 1024 * 1024
plain = head + param + b' />' + tail
texts['at-the-cap'] = plain + b' ' * (cap - len(plain) - (32 if kind == 'state' else 0))
for name, text in texts.items():
    if kind == 'state':
        n = len(text)
        pad = (8 + n) % 2
        text = (b'RIFF' + struct.pack('<iI', 24 + n + pad, 1) + b'KVCMKVCS' + struct.pack('<iIi', 8 + n, 1, n) +
                text + b'\0' * pad)
    with open('%s/large-%s' % (folder, name), 'wb') as out:
        out.write(text)
