#include "parse.h"

#include <algorithm>

namespace {

constexpr std::string_view kNyil = "->";

}  // namespace

bool Fuggoseg(std::string_view line) { return line.find(kNyil) != std::string_view::npos; }

Halmaz Nevek(std::string_view szoveg) {
  // A short list goes straight into the set: each insertion walks at most a
  // few nodes, and the list of strings to sort is never built.
  constexpr std::size_t kRovid = 16;
  if (static_cast<std::size_t>(std::count(szoveg.begin(), szoveg.end(), ',')) < kRovid) {
    Halmaz h;
    std::size_t eleje = 0;
    for (;;) {
      const std::size_t vesszo = szoveg.find(',', eleje);
      if (vesszo == std::string_view::npos) break;
      h.Betesz(std::string(szoveg.substr(eleje, vesszo - eleje)));
      eleje = vesszo + 1;
    }
    h.Betesz(std::string(szoveg.substr(eleje)));
    return h;
  }
  std::vector<std::string> nevek;
  std::size_t eleje = 0;
  for (;;) {
    const std::size_t vesszo = szoveg.find(',', eleje);
    if (vesszo == std::string_view::npos) break;
    nevek.emplace_back(szoveg.substr(eleje, vesszo - eleje));
    eleje = vesszo + 1;
  }
  nevek.emplace_back(szoveg.substr(eleje));
  return Halmaz::Listabol(std::move(nevek));
}

void f(std::string_view line, std::vector<Halmaz>& lista) {
  const std::size_t nyil = line.find(kNyil);
  if (nyil == std::string_view::npos) {
    lista.push_back(Nevek(line));
    return;
  }
  lista.push_back(Nevek(line.substr(0, nyil)));
  lista.push_back(Nevek(line.substr(nyil + kNyil.size())));
}
