#!/usr/bin/env python3
"""Rebuilds src/text/codetable.bin, the 7200 pairs of GB2312 and game codes.

We do not have the game's own table, so the pairs follow a fixed rule:
game codes are Shift JIS double-byte codes in a fixed order, and each one's
GB2312 code is its character taken Japanese -> Traditional -> Simplified by
Debian's opencc (jp2t.json, then t2s.json), one character at a time.

Needs python3 and the opencc command (apt-get install opencc). Only this
generator needs them; the build embeds the committed output.

Usage: tools/make_codetable.py [OUT]   (default: src/text/codetable.bin)
"""
import os
import struct
import subprocess
import sys
import tempfile
import unicodedata

ENTRIES = 7200
PLACEHOLDER = b"\x3f\x20"


def sjis_codes(lo, hi):
    """Shift JIS double-byte codes lo..hi inclusive, ascending."""
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0))
    trails = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
    return [(a << 8) | b for a in leads for b in trails if lo <= ((a << 8) | b) <= hi]


def decodes(code, codec):
    try:
        return bytes([code >> 8, code & 0xFF]).decode(codec)
    except UnicodeDecodeError:
        return None


def game_codes():
    below = [c for c in sjis_codes(0x8140, 0x889E) if decodes(c, "shift_jis")]
    circled = list(range(0x8740, 0x874E))
    kanji = [c for c in sjis_codes(0x889F, 0xEAA4) if decodes(c, "shift_jis")]
    ibm = [c for c in sjis_codes(0xED40, 0xEEB7) if decodes(c, "cp932")]
    assert (len(below), len(circled), len(kanji), len(ibm)) == (524, 14, 6355, 307), \
        (len(below), len(circled), len(kanji), len(ibm))
    codes = below + circled + kanji + ibm
    assert len(codes) == ENTRIES
    return codes


def opencc(chars, config):
    """Converts each character on its own (one per line keeps opencc from
    applying phrase rules across neighbours)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.txt")
        dst = os.path.join(tmp, "out.txt")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n".join(chars) + "\n")
        subprocess.run(["opencc", "-c", config, "-i", src, "-o", dst], check=True)
        with open(dst, encoding="utf-8") as f:
            out = f.read().split("\n")
    out = out[: len(chars)]
    assert len(out) == len(chars), "opencc changed the number of lines"
    return out


def gb2312_pair(text):
    """Two-byte GB2312 code of a one-character text, or None."""
    if len(text) != 1:
        return None
    try:
        raw = text.encode("gb2312")
    except UnicodeEncodeError:
        return None
    return raw if len(raw) == 2 else None


def build():
    codes = game_codes()
    chars = [decodes(c, "cp932") for c in codes]
    assert all(ch is not None and len(ch) == 1 for ch in chars)
    trad = opencc(chars, "jp2t.json")
    simp = opencc(trad, "t2s.json")

    gb = bytearray()
    game = bytearray()
    for code, ch, t, s in zip(codes, chars, trad, simp):
        pair = None
        for cand in (s, t, ch, unicodedata.normalize("NFKC", ch)):
            pair = gb2312_pair(cand)
            if pair:
                break
        gb += pair or PLACEHOLDER
        game += struct.pack("<H", code)
    data = bytes(gb + game)
    assert len(data) == 4 * ENTRIES
    return data


def check(data):
    """The rows the editor's behaviour is known by."""
    rows = {
        0: ("A1A1", "8140"),
        1: ("A1A2", "8141"),
        2: ("A1A3", "8142"),
        3: ("A3AC", "8143"),
        969: ("B9D8", "8AD6"),   # 关, first of its two entries
        2422: ("D5C5", "92A3"),  # 张
        3005: ("CEC4", "95B6"),  # 文
        6496: ("B9D8", "E890"),  # 关 again
        7199: ("3F20", "EEB7"),  # placeholder
    }
    bad = []
    for i, (gb_hex, game_hex) in rows.items():
        gb = data[2 * i: 2 * i + 2].hex().upper()
        game = data[2 * ENTRIES + 2 * i: 2 * ENTRIES + 2 * i + 2][::-1].hex().upper()
        if (gb, game) != (gb_hex, game_hex):
            bad.append(f"entry {i}: got {gb}/{game}, want {gb_hex}/{game_hex}")
    assert not bad, "\n".join(bad)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "text", "codetable.bin")
    data = build()
    check(data)
    with open(out, "wb") as f:
        f.write(data)
    print(f"wrote {out} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
