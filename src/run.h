#ifndef FDPRESERVE_RUN_H_
#define FDPRESERVE_RUN_H_

#include <vector>

#include "halmaz.h"

// One run of the tool on its command line: `fdpreserve IN OUT`. Copies the
// non-empty lines of IN to OUT, each run of empty lines before a non-empty line
// folded into one empty line, then writes an empty line and the verdict.
// Returns the exit status: 0 after a complete run; 1 for a wrong argument count,
// a file that cannot be opened, read or written, IN and OUT naming one file, or
// memory exhaustion. Nothing is written to the console. OUT is created only
// after IN has been opened, and every line reaches OUT as soon as it is read,
// so a run that fails keeps what it echoed and writes no verdict.
int Futtat(int argc, const char* const* argv);

// The same run with `elemzo` deciding in place of Fuggosegorzo, so that two
// preservation tests can be compared on exactly the same reading and writing.
using Elemzo = bool (*)(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);
int Futtat(int argc, const char* const* argv, Elemzo elemzo);

#endif  // FDPRESERVE_RUN_H_
