#!/usr/bin/env python3
"""Fills the Traditional Chinese catalogue: every message without a
translation gets its source converted by OpenCC (s2tw, as the built-in names'
table: see cmake/ChineseTables.sh for why). Translations already there are
kept, so a person's corrections stay. Run by scripts/update-translations.sh.
    fill_translations.py CATALOGUE.ts
"""
import subprocess
import sys
import xml.etree.ElementTree as ET


def s2tw(texts):
    if not texts:
        return []
    # One text a record: sources may hold line breaks, so each goes alone.
    out = []
    for t in texts:
        r = subprocess.run(["opencc", "-c", "s2tw.json"], input=t, capture_output=True, text=True, check=True)
        out.append(r.stdout)
    return out


def main(path):
    tree = ET.parse(path)
    todo = []
    for message in tree.getroot().iter("message"):
        tr = message.find("translation")
        if tr is None:
            tr = ET.SubElement(message, "translation")
        if tr.get("type") in ("obsolete", "vanished"):
            continue
        if tr.get("type") == "unfinished" or not (tr.text or ""):
            todo.append((message.findtext("source") or "", tr))
    for (source, tr), converted in zip(todo, s2tw([s for s, _ in todo])):
        tr.text = converted
        tr.attrib.pop("type", None)
    tree.write(path, encoding="utf-8", xml_declaration=True)
    with open(path, "r+", encoding="utf-8") as f:
        text = f.read().replace("<?xml version='1.0' encoding='utf-8'?>", '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>', 1)
        f.seek(0)
        f.write(text if text.endswith("\n") else text + "\n")
        f.truncate()
    print(f"{path}: {len(todo)} filled")


if __name__ == "__main__":
    main(sys.argv[1])
