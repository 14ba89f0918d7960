/*
 * Prints one find per line, named or unnamed; a negative result means failure.
 */
#include "resultlines.h"

int writePixelFindLine(FILE *out, const char *name, int x, int y)
{
    return std::fprintf(out, "Possible %s found at %i %i\n", name, x, y);
}

int writeSiteFindLine(FILE *out, int x, int y)
{
    return std::fprintf(out, "Found something near %i %i\n", x, y);
}
