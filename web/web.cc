// The browser page's way into the library: the page's worker writes the input
// into the in-memory file system, runs the tool and its companion on paths
// there exactly as the command line would, and reads their files back. Nothing
// here reads, parses or decides; that stays in the library.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>

#include "explain.h"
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

// The companion's report on `be`, as JSON in the file `ki` with at most
// `legtobb` entries a list, and its one-line reason for trouble in the file
// `hiba`; returns its exit status (0 preserved, 1 not, 2 trouble). The count
// comes as a double, JavaScript's number.
EMSCRIPTEN_KEEPALIVE int OldalMagyaraz(const char* be, const char* ki, const char* hiba,
                                       double legtobb) {
  std::FILE* jelentes = std::fopen(ki, "wb");
  std::FILE* uzenet = std::fopen(hiba, "wb");
  int status = 2;
  if (jelentes != nullptr && uzenet != nullptr) {
    JsonBeallitas beallitas;
    if (legtobb >= 0 && legtobb < 1e18) beallitas.legtobb = static_cast<std::uint64_t>(legtobb);
    status = JsonMagyaraz(be, beallitas, jelentes, uzenet);
  }
  if (jelentes != nullptr) std::fclose(jelentes);
  if (uzenet != nullptr) std::fclose(uzenet);
  return status;
}
}
