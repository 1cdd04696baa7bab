// The browser page's way into the library: the page's worker writes the input
// into the in-memory file system, runs the tool on two paths there exactly as
// the command line would, and reads the output file back. Nothing here reads,
// parses or decides; that stays in the library.
#include <emscripten/emscripten.h>

#include "preserve.h"
#include "run.h"

extern "C" {

// `fdpreserve be ki`; returns the tool's exit status.
EMSCRIPTEN_KEEPALIVE int OldalFuttat(const char* be, const char* ki) {
  const char* const argv[] = {"fdpreserve", be, ki};
  return Futtat(3, argv);
}

// The verdict text that ends the output file (its ISO 8859-2 bytes, behind the
// line feed that makes the empty line before it), so that the page can tell
// the two verdicts apart without a copy of either text.
EMSCRIPTEN_KEEPALIVE const char* OldalItelet(int orzo) { return Itelet(orzo != 0).c_str(); }
}
