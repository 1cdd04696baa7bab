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
#include "parancssor.h"
#include "preserve.h"
#include "run.h"

namespace {

// A count from JavaScript, whose numbers are doubles: a negative or huge one
// is no limit.
std::uint64_t Korlat(double n) {
  return n >= 0 && n < 1e18 ? static_cast<std::uint64_t>(n) : UINT64_MAX;
}

// The companion's command line for the input `be` with the chase limit
// `hajsza` as the page's control holds it (empty: the default), so that the
// companion's own parser takes the limit.
struct Parancs {
  Parancs(const char* hajsza, const char* be) : ertek(hajsza) {
    argv[argc++] = "fdpreserve-explain";
    if (!ertek.empty()) {
      argv[argc++] = "--chase-limit";
      argv[argc++] = ertek.c_str();
    }
    argv[argc++] = be;
  }
  Parancs(const Parancs&) = delete;  // argv points into ertek
  Parancs& operator=(const Parancs&) = delete;
  std::string ertek;
  const char* argv[4] = {};
  int argc = 0;
};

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
// entry (the dependencies behind each chain step among them), the input's
// lines beside the warnings (all of them when there are at most
// `listazhato`), and the chase limit `hajsza` read as --chase-limit reads
// it (empty: the default); explain.h, JsonBeallitas and JsonMagyaraz. Its
// one-line reason for trouble, a limit that is no whole number from 1
// included, goes in the file `hiba`; returns its exit status (0 preserved, 1
// not, 2 trouble).
EMSCRIPTEN_KEEPALIVE int OldalMagyaraz(const char* be, const char* ki, const char* hiba,
                                       double legtobb, double listazhato, double belul,
                                       double kezdet, const char* csak, const char* hajsza) {
  std::FILE* jelentes = std::fopen(ki, "wb");
  std::FILE* uzenet = std::fopen(hiba, "wb");
  int status = 2;
  const Parancs parancs(hajsza, be);
  const Parancssor p = Ertelmez(parancs.argc, parancs.argv);
  if (jelentes != nullptr && uzenet != nullptr && !p.hiba.empty()) {
    std::fprintf(uzenet, "%s\n", p.hiba.c_str());
  } else if (jelentes != nullptr && uzenet != nullptr) {
    JsonBeallitas beallitas;
    beallitas.legtobb = Korlat(legtobb);
    beallitas.listazhato = Korlat(listazhato);
    beallitas.belulLegtobb = Korlat(belul);
    beallitas.kezdet = kezdet > 0 ? Korlat(kezdet) : 0;
    beallitas.csak = csak;
    beallitas.miert = true;
    beallitas.hajszaKeret = p.hajszaKeret;
    status = JsonMagyaraz(be, beallitas, jelentes, uzenet);
  }
  if (jelentes != nullptr) std::fclose(jelentes);
  if (uzenet != nullptr) std::fclose(uzenet);
  return status;
}

// `fdpreserve-explain --chase-limit hajsza be` (without the option when
// `hajsza` is empty): its text report in the file `ki` and its messages in
// `hiba`, the bytes the command line prints; returns its exit status.
EMSCRIPTEN_KEEPALIVE int OldalSzoveg(const char* be, const char* ki, const char* hiba,
                                     const char* hajsza) {
  std::FILE* jelentes = std::fopen(ki, "wb");
  std::FILE* uzenet = std::fopen(hiba, "wb");
  int status = 2;
  if (jelentes != nullptr && uzenet != nullptr) {
    const Parancs parancs(hajsza, be);
    status = Magyaraz(parancs.argc, parancs.argv, jelentes, uzenet);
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
