#!/usr/bin/env python3
"""Writes the deep and the large case of each fuzz target's corpus
(fuzz/corpus/NAME/deep-* and large-*), once; they are committed and the
replay in ./test runs them.

    tools/make_limit_cases.py BUILD_DIR

BUILD_DIR holds velmedit-cli, make_demo_save and make_portrait_archive (any
configured build). The WebP pictures come from Debian's `cwebp` (package webp). Deep cases nest arrays and objects hundreds of thousands
deep (the formats that nest); large ones are as large as the format takes
where that is small (a card, a code-table input), and otherwise a large
realistic file of a few MiB (a whole dump as a patch, a save with a long
tail): the formats' own limits (64 MiB and more) are for the fuzzers, which
run at them, not for files kept in the repository.
"""
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
DEPTH = 300000  # a few hundred thousand levels, under 1 MB
MIB = 1 << 20

# The limits, as the program defines them (checked again by the replay).
CARD_MAX = 1 << 20            # cards::kMaxCardBytes
CODE_TABLE_BYTES = 28800      # kCodeTableBytes
SAVE_MIN = 274411             # kSaveMinSize
SLOT_BYTES = 6144             # kPortraitSlotBytes


def write(target, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    path = os.path.join(CORPUS, target, name)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{target}/{name}: {len(data)} bytes")


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw).stdout


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_with_text(png, text_bytes):
    """The PNG with a tEXt chunk of `text_bytes` bytes before its IEND."""
    assert png.endswith(chunk(b"IEND", b""))
    text = b"Comment\0" + b"velmedit " * (text_bytes // 9) + b"v" * (text_bytes % 9)
    return png[:-12] + chunk(b"tEXt", text) + png[-12:]


def main():
    build = sys.argv[1]
    cli = os.path.join(build, "velmedit-cli")
    deep = "[" * DEPTH + "]" * DEPTH
    with tempfile.TemporaryDirectory() as tmp:
        save = os.path.join(tmp, "Save001.tnh")
        archive = os.path.join(tmp, "grpfaces.tnh")
        run(os.path.join(build, "make_demo_save"), save)
        run(os.path.join(build, "make_portrait_archive"), archive)

        # ---- card: nesting, and the largest card, face and all -------------------------
        write("card", "deep-nesting", '{"format": "velmedit-card", "version": 1, "name": "张三", "Skills": ' + deep + "}")
        write("card", "deep-member-then-key", '{"format": ' + deep + ', "version": 1, "name": "张三"}')
        card_path = os.path.join(tmp, "card.tnhcard")
        run(cli, "card", "export", save, "17", card_path, "--archive", archive)
        card = json.load(open(card_path, encoding="utf-8"))
        face = base64.b64decode(card["FacePicture"])
        text = open(card_path, encoding="utf-8").read()
        room = CARD_MAX - len(text.encode("utf-8")) - 64
        big = base64.b64encode(png_with_text(face, room * 3 // 4 - 40)).decode("ascii")
        large = text.replace(card["FacePicture"], big)
        assert len(large.encode("utf-8")) <= CARD_MAX
        write("card", "large-face", large)

        # ---- pack: three officers with faces, a cast of 110, nesting, refusals ------------
        pack_path = os.path.join(tmp, "three.tnhpack")
        run(cli, "pack", "export", save, pack_path, "序号>=17 序号<=19", "--archive", archive)
        three = open(pack_path, encoding="utf-8").read()
        write("pack", "three-with-faces", three)
        run(cli, "pack", "export", save, pack_path, "序号>=0 序号<=109", "--archive", archive)
        write("pack", "large-110-with-faces", open(pack_path, encoding="utf-8").read())
        head = '{"format": "velmedit-pack", "version": 1, "name": "x", "cards": '
        write("pack", "deep-nesting", head + "[" + deep + "]}")
        write("pack", "deep-card-skills",
              head + '[{"format": "velmedit-card", "version": 1, "name": "张三", "Skills": ' + deep + "}]}")
        doc = json.loads(three)
        write("pack", "newer-version", three.replace('"version": 1,', '"version": 2,', 1))
        doc["cards"][1]["Wuli"] = 300
        write("pack", "second-card-out-of-range", json.dumps(doc, ensure_ascii=False, indent=2))
        write("pack", "a-card-not-a-pack", open(card_path, encoding="utf-8").read())

        # ---- patch: nesting, and a whole dump of a campaign that differs everywhere -----
        write("patch", "deep-nesting", '{"game": {"Money": ' + deep + "}}")
        write("patch", "deep-member-then-key", '{"persons": [{"id": 17, "Tongshuai": ' + deep + ', "Wuli": 1}]}')
        changed = os.path.join(tmp, "Changed.tnh")
        with open(save, "rb") as f, open(changed, "wb") as g:
            g.write(f.read())
        for kind, change in (("persons", "统率+7 忠诚=99"), ("cities", "金钱+100"), ("game", "金钱=12345")):
            run(cli, "set", changed, kind, "", change)
        write("patch", "large-dump", run(cli, "dump", changed))

        # ---- save: the demo save with a long tail the editor keeps as it is -------------
        demo = open(save, "rb").read()
        tail = bytes(i * 7 % 251 for i in range(2 * MIB - len(demo)))
        write("save", "large-tail", demo + tail)

        # ---- portrait: the last slot of an archive read from far into the file ----------
        whole = open(archive, "rb").read()
        slots = (2 * MIB - 4) // SLOT_BYTES
        number = struct.pack("<I", slots)  # a portrait number near the end of the bytes given
        write("portrait", "large-archive", number + whole[: 2 * MIB - 4])

    # ---- codec: text as long as a large patch's names, GB and ASCII mixed ---------------
    gb = "张三李四诸葛孔明 ABC abc 0123 夏侯惇,".encode("gbk")
    write("codec", "large-text", (gb * (2 * MIB // len(gb) + 1))[: 2 * MIB])

    # ---- codetable: the longest text the two bytes give, a change to every table byte ---
    text = ("诸葛亮ABC".encode("gbk") * 10000)[:0xFFFF]
    changes = b"".join(struct.pack(">HB", at, (at * 13) % 256 or 1) for at in range(CODE_TABLE_BYTES))
    write("codetable", "large-whole-table", struct.pack("<H", 0xFFFF) + text + changes)

    # ---- forceops: a long script (each operation checks every table: kept short) --------
    ops = bytes([0]) + bytes((i * 37 + 11) % 256 for i in range(16 * 1024))
    write("forceops", "large-script", ops)

    # ---- terms: conditions and changes as long as one argument takes ---------------------
    where = " ".join(["统率>=0", "武力<=255", "序号≥0"] * 4000)
    change = " ".join(["忠诚=100", "统率+1", "武力-1"] * 4000)
    write("terms", "large-many-terms", bytes([0]) + where.encode() + b"\n" + change.encode())

    # ---- settings: a user.reg of many keys, the one looked for last; a deep key path -----
    keys = "".join(f'[Software\\\\Vendor{i}\\\\Product] 1700000000\n"Value"="C:\\\\x{i}"\n\n' for i in range(40000))
    reg = ("WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n" + keys +
           '[Software\\\\Ostra\\\\Tenhe\\\\Install] 1700000000\n"InstallInfo"="C:\\\\Games\\\\Tenhe"\n')
    write("settings", "large-user-reg", reg)
    path = "\\\\".join(["Software"] + ["Ostra"] * 100000 + ["Tenhe", "Install"])
    write("settings", "deep-key-path",
          "WINE REGISTRY Version 2\n\n[" + path + '] 1700000000\n"InstallInfo"="C:\\\\Deep"\n')

    # ---- picture: a small file claiming a huge picture, and a large one that decodes ----
    ihdr = struct.pack(">IIBBBBB", 60000, 60000, 8, 2, 0, 0, 0)
    write("picture", "large-claim-60000.png",
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"")) + chunk(b"IEND", b""))
    rows = b"".join(b"\0" + bytes((x * 4 + y) % 256 for x in range(64 * 3)) for y in range(80))
    small = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 80, 8, 2, 0, 0, 0)) +
             chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    write("picture", "large-64x80-text.png", png_with_text(small, 2 * MIB))
    picture_formats(small)


def riff(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def iso_media(major, compatible, rest=b"\x11" * 40):
    brands = major + b"\0\0\0\0" + compatible
    return (struct.pack(">I", 8 + len(brands)) + b"ftyp" + brands +
            struct.pack(">I", 8 + len(rest)) + b"meta" + rest)


def picture_formats(png):
    """WebP as cwebp writes it (lossless, lossy, with transparency), one whose
    header claims the largest canvas WebP has, and the first boxes of HEIC and
    AVIF files (refused by name before any decoder sees them)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        with open(src, "wb") as f:
            f.write(png)
        for name, args in (("lossless-64x80.webp", ["-lossless"]), ("lossy-64x80.webp", ["-q", "60"]),
                           ("alpha-64x80.webp", ["-lossless", "-alpha_q", "50"])):
            out = os.path.join(tmp, name)
            run("cwebp", "-quiet", *args, src, "-o", out)
            with open(out, "rb") as f:
                write("picture", name, f.read())
    side = 16384  # WebP's largest
    vp8x = bytes([0, 0, 0, 0]) + (side - 1).to_bytes(3, "little") + (side - 1).to_bytes(3, "little")
    write("picture", "large-claim-16384.webp", riff(b"RIFF", b"WEBP" + riff(b"VP8X", vp8x)))
    write("picture", "phone.heic", iso_media(b"heic", b"mif1heic"))
    write("picture", "web.avif", iso_media(b"avif", b"mif1avifmiaf"))
    write("picture", "heif-brands-cut", iso_media(b"mif1", b"mif1hei")[:21])


if __name__ == "__main__":
    main()
