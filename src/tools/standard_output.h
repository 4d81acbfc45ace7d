// The tool modes report on standard output, one line per fact; a report that
// never arrived (a full disk, a closed pipe, >/dev/full) must not pass for
// one that did.
#pragma once

#include <cstdio>

// Prints text as given unless it holds a control character: then those print
// C-style (\n, \t, \xNN) and backslashes doubled, so the line stays one line
// and reads back to the same text.
void printEscaped(FILE* out, const char* text);

// Flushes standard output; false when anything written to it was lost.
bool finishStandardOutput();
