#!/usr/bin/env python3
"""Rebuilds src/text/gbktable.bin, the GBK two-byte codes as Unicode.

The console program has no Qt to decode the GB text of person names, so it
carries this table: one little-endian u16 code point for every lead byte
0x81..0xFE and trail byte 0x40..0xFE (126 x 191 entries, row by lead byte),
0 where Python's own "gbk" codec decodes nothing (or something outside the
Basic Multilingual Plane, which GBK never reaches).

Needs only python3. The build embeds the committed output.

Usage: tools/make_gbktable.py [OUT]   (default: src/text/gbktable.bin)
"""
import os
import struct
import sys

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)


def build():
    out = bytearray()
    for lead in LEADS:
        for trail in TRAILS:
            cp = 0
            try:
                text = bytes([lead, trail]).decode("gbk")
                if len(text) == 1 and ord(text) < 0x10000:
                    cp = ord(text)
            except UnicodeDecodeError:
                pass
            out += struct.pack("<H", cp)
    assert len(out) == 2 * len(LEADS) * len(TRAILS)
    return bytes(out)


def check(data):
    def at(lead, trail):
        i = (lead - 0x81) * len(TRAILS) + (trail - 0x40)
        return struct.unpack_from("<H", data, 2 * i)[0]
    assert at(0xB9, 0xD8) == ord("关")
    assert at(0xD5, 0xC5) == ord("张")
    assert at(0xA1, 0xA1) == 0x3000
    assert at(0x81, 0x7F) == 0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "text", "gbktable.bin")
    data = build()
    check(data)
    with open(out, "wb") as f:
        f.write(data)
    print(f"wrote {out} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
