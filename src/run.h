#ifndef FDPRESERVE_RUN_H_
#define FDPRESERVE_RUN_H_

#include <functional>
#include <string_view>

// One run of the tool on its command line: `fdpreserve IN OUT`. Copies the
// non-empty lines of IN to OUT, each run of empty lines before a non-empty line
// folded into one empty line, then writes an empty line and the verdict.
// Returns the exit status: 0 after a complete run; 1 for a wrong argument count,
// a file that cannot be opened, read or written, IN and OUT naming one file, or
// memory exhaustion. Nothing is written to the console. OUT is created only
// after IN has been opened, and every line reaches OUT as soon as it is read,
// so a run that fails keeps what it echoed and writes no verdict.
int Futtat(int argc, const char* const* argv);

// What a run does with the input besides echoing it: `sor` takes the text of
// every line to parse, in input order, and `itelet` gives the verdict after the
// last line (true: preserved).
struct Elemzes {
  std::function<void(std::string_view)> sor;
  std::function<bool()> itelet;
};

// The same run with `elemzes` in place of the engine, so that another
// preservation test (the testing library's straightforward test, model.h) is
// compared with the engine on exactly the same reading and writing. The tool
// itself never takes this path.
int Futtat(int argc, const char* const* argv, const Elemzes& elemzes);

#endif  // FDPRESERVE_RUN_H_
