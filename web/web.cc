// The browser page's way into the library: the page's worker writes the input
// into the in-memory file system, runs the tool and its companion on paths
// there exactly as the command line would, and reads their files back. Nothing
// here reads, parses or decides; that stays in the library, and so do the
// input's lines that the page shows beside the warnings (the report's
// "input").
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "explain.h"
#include "linefile.h"
#include "preserve.h"
#include "run.h"

namespace {

// A count from JavaScript, whose numbers are doubles: a negative or huge one
// is no limit.
std::uint64_t Korlat(double n) {
  return n >= 0 && n < 1e18 ? static_cast<std::uint64_t>(n) : UINT64_MAX;
}

}  // namespace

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
// `legtobb` entries a list from entry `kezdet` on, only the list `csak`'s
// entries when it is not empty, at most `belul` items in each list inside an
// entry, and the input's lines beside the warnings (all of them when there are
// at most `listazhato`); explain.h, JsonBeallitas and JsonMagyaraz. Its
// one-line reason for trouble goes in the file `hiba`; returns its exit status
// (0 preserved, 1 not, 2 trouble).
EMSCRIPTEN_KEEPALIVE int OldalMagyaraz(const char* be, const char* ki, const char* hiba,
                                       double legtobb, double listazhato, double belul,
                                       double kezdet, const char* csak) {
  std::FILE* jelentes = std::fopen(ki, "wb");
  std::FILE* uzenet = std::fopen(hiba, "wb");
  int status = 2;
  if (jelentes != nullptr && uzenet != nullptr) {
    JsonBeallitas beallitas;
    beallitas.legtobb = Korlat(legtobb);
    beallitas.listazhato = Korlat(listazhato);
    beallitas.belulLegtobb = Korlat(belul);
    beallitas.kezdet = kezdet > 0 ? Korlat(kezdet) : 0;
    beallitas.csak = csak;
    // The page shows no dependencies behind a chain's steps, so none are
    // looked for.
    beallitas.miert = false;
    status = JsonMagyaraz(be, beallitas, jelentes, uzenet);
  }
  if (jelentes != nullptr) std::fclose(jelentes);
  if (uzenet != nullptr) std::fclose(uzenet);
  return status;
}

// `fdpreserve-explain be`: its text report in the file `ki` and its messages
// in `hiba`, the bytes the command line prints; returns its exit status.
EMSCRIPTEN_KEEPALIVE int OldalSzoveg(const char* be, const char* ki, const char* hiba) {
  std::FILE* jelentes = std::fopen(ki, "wb");
  std::FILE* uzenet = std::fopen(hiba, "wb");
  int status = 2;
  if (jelentes != nullptr && uzenet != nullptr) {
    const char* const argv[] = {"fdpreserve-explain", be};
    status = Magyaraz(2, argv, jelentes, uzenet);
  }
  if (jelentes != nullptr) std::fclose(jelentes);
  if (uzenet != nullptr) std::fclose(uzenet);
  return status;
}

// 1 when the tool refuses the file `be` as UTF-16 text (it starts with a
// UTF-16 byte-order mark), else 0: the library's reader decides, the page
// only offers to convert it.
EMSCRIPTEN_KEEPALIVE int OldalUtf16(const char* be) {
  try {
    const Input bemenet{std::string(be)};
  } catch (Exception e) {
    return e == EncodingError ? 1 : 0;
  } catch (...) {
  }
  return 0;
}
}
