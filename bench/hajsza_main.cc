// `fdpreserve_chase IN`: times the companion's lossless-join sections on one
// input, read as the tool reads it: the engine deciding every dependency,
// then the chase (hajsza.h), the two rows of every lost dependency
// (ellenpelda.h) and the repair (javitas.h), each on its own clock. Prints one
// line of figures; status 0, or 2 when the input cannot be read.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "decomposition.h"
#include "ellenpelda.h"
#include "engine.h"
#include "hajsza.h"
#include "javitas.h"
#include "linefile.h"
#include "reading.h"

namespace {

double Mp(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char* Valasz(Osszekapcsolas v) {
  switch (v) {
    case Osszekapcsolas::Vesztesegmentes:
      return "lossless";
    case Osszekapcsolas::Veszteseges:
      return "lossy";
    case Osszekapcsolas::Nyitott:
      break;
  }
  return "open";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fdpreserve_chase IN\n");
    return 2;
  }
  auto t = std::chrono::steady_clock::now();
  Felbontas f;
  try {
    Input be(argv[1]);
    Sorkoteg koteg(f, true);
    Sorolvaso olvaso(be);
    while (olvaso.Kovetkezo()) {
      const std::string_view szoveg = olvaso.Szoveg();
      if (!szoveg.empty()) koteg.Hozzaad(szoveg);
    }
    koteg.Kiurit();
  } catch (Exception) {
    std::fprintf(stderr, "fdpreserve_chase: cannot read %s\n", argv[1]);
    return 2;
  }
  f.Elenged();
  const double olvas = Mp(t);
  t = std::chrono::steady_clock::now();
  Motor m(f);
  const bool orzo = m.Dont(true);
  // The companion lists the lost dependencies as it counts the verdicts.
  std::vector<std::uint32_t> elveszettek;
  for (std::uint32_t d = 0; d < f.FuggosegDb() && !orzo; ++d) {
    if (m.Sorsa(d) == Sors::Elveszett) elveszettek.push_back(d);
  }
  const double motor = Mp(t);
  t = std::chrono::steady_clock::now();
  const HajszaEredmeny h = Hajsza(f, {}, orzo);
  const double hajsza = Mp(t);
  t = std::chrono::steady_clock::now();
  if (!elveszettek.empty()) {
    Ellenpeldak ep(f, m);
    for (const std::uint32_t d : elveszettek) ep.Adj(d, 100);
  }
  const double sorok = Mp(t);
  t = std::chrono::steady_clock::now();
  const Javitas j = Javit(f, m, elveszettek, h);
  const double javit = Mp(t);
  std::printf(
      "read %.3f engine %.3f chase %.3f rows %.3f repair %.3f | %s %s (reason %d, witness %d, "
      "steps %zu, cells %zu, work %llu) lost %zu, repair %s: %zu added, verified %d\n",
      olvas, motor, hajsza, sorok, javit, orzo ? "preserving" : "not-preserving", Valasz(h.valasz),
      static_cast<int>(h.ok), h.tanuKesz ? 1 : 0, h.lepesek.size(), h.cellak,
      static_cast<unsigned long long>(h.munka), elveszettek.size(), j.kesz ? "done" : "undone",
      j.hozzaad.size(), j.ellenorizve ? 1 : 0);
  return 0;
}
