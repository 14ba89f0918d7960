// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness of the footprint file reader: any text is read without a
// crash, every entry it lets through is one the Pixel-Finder can use and
// within the file's limits, and writing such an entry and reading it again
// gives it back.
#include "finders/footprintfile.h"

#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Each input is parsed once, then the reported errors are checked, then the number of entries,
// then each entry by itself. An entry must pass the usability check and have a new name before it
// is written out and parsed again. The first failed check aborts the process, which is how the
// fuzzer notices it.
[[noreturn]] void broken(const char *what, int line = 0)
{
    std::fprintf(stderr, "footprintfile_fuzz: %s (line %d)\n", what, line);
    std::abort();
}

bool usable(const Footprint &f)
{
    if (f.sampleCount() > footprintMaxSamples)
        return false;
    int counting = 0;
    for (const FootprintSample &s : f.samples) {
        if (std::abs(s.dx) > footprintMargin || std::abs(s.dy) > footprintMargin)
            return false;
        for (int v : {s.rMin, s.rMax, s.gMin, s.gMax, s.bMin, s.bMax})
            if (v < -1 || v > 256)
                return false;
        // At least one whole number must lie strictly between the ends: 99 and 101 leave 100,
        // while 99 and 100 leave none.
        if (s.rMax - s.rMin < 2 || s.gMax - s.gMin < 2 || s.bMax - s.bMin < 2)
            return false;
        // Vetoes don't count towards the hits, so three samples with one veto allow a minHits of 1
        // or 2, and an entry of vetoes alone fails.
        counting += s.veto ? 0 : 1;
    }
    const QByteArray name = QByteArray::fromStdString(f.name);
    return f.minHits >= 1 && f.minHits <= counting && !name.isEmpty() && name == name.trimmed() && !name.contains('\n')
           && f.markColor.isValid() && f.markColor.alpha() == 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<Footprint> builtin = builtinFootprints();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const FootprintFileResult read = readFootprintFile(text, builtin);

    // Empty text still counts as one line, and a trailing newline adds one.
    const int lines = int(text.count('\n')) + 1;
    int last = 0;
    for (const FootprintFileError &e : read.errors) {
        // Equal line numbers pass, since one line may have several errors.
        if (e.line < 1 || e.line > lines || e.line < last || e.reason.isEmpty())
            broken("error line out of order or without a reason", e.line);
        last = e.line;
    }
    if (read.footprints.size() > size_t(footprintMaxEntries))
        broken("more entries than the limit got through");
    // Starts with the built-in names, so an entry that reuses one of them fails too.
    QSet<QByteArray> names;
    for (const Footprint &f : builtin)
        names.insert(QByteArray::fromStdString(f.name));
    for (const Footprint &f : read.footprints) {
        if (!usable(f))
            broken("an entry the Pixel-Finder cannot use got through");
        const QByteArray name = QByteArray::fromStdString(f.name);
        if (names.contains(name))
            broken("a name got through twice");
        names.insert(name);
        const QByteArray written = footprintEntryText(f);
        const FootprintFileResult again = readFootprintFile(written, {});
        if (!again.errors.empty() || again.footprints.size() != 1 || footprintEntryText(again.footprints[0]) != written
            || again.footprints[0].name != f.name)
            broken("an entry does not read back as written");
    }
    return 0;
}
