#pragma once

#include <cstdio>

// The two lines of results.dat, shared by the window and vekfind so the text cannot drift.
// Both return fprintf's result.
int writePixelFindLine(FILE *out, const char *name, int x, int y);
int writeSiteFindLine(FILE *out, int x, int y);
