# SPDX-License-Identifier: GPL-3.0-or-later
# tscheck.py LUPDATE SOURCES TS [LUPDATE OPTIONS...]
#
# Refreshes a copy of the translation file TS from the sources under SOURCES
# with lupdate, as the build's update_translations does, and fails naming
# every text that has no finished translation there: a new text lupdate just
# added, one marked unfinished, or one with an empty translation or plural
# form. TS itself is left alone.
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, sources, ts, options = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]

with tempfile.TemporaryDirectory() as scratch:
    copy = os.path.join(scratch, os.path.basename(ts))
    shutil.copyfile(ts, copy)
    run = subprocess.run([lupdate, "-silent", *options, sources, "-ts", copy], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"lupdate failed on {sources}:\n{run.stdout}{run.stderr}")
    root = ET.parse(copy).getroot()

lacking = []
for context in root.iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        forms = [f.text for f in translation.iter("numerusform")] if message.get("numerus") == "yes" else [translation.text]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(forms):
            lacking.append((name, message.findtext("source")))

for name, source in sorted(lacking):
    print(f"{os.path.basename(ts)}: no translation in {name}: {source!r}")
if lacking:
    sys.exit(f"{len(lacking)} texts of {sources} lack a finished translation in {os.path.basename(ts)}")
print(f"every text of {sources} is translated in {os.path.basename(ts)}")
