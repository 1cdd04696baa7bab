#include "parse.h"

#include <algorithm>

namespace {

constexpr std::string_view kNyil = "->";

// Calls `tesz` with each comma-separated name of `szoveg`, in order.
template <typename Tesz>
void Vag(std::string_view szoveg, Tesz tesz) {
  std::size_t eleje = 0;
  for (;;) {
    const std::size_t vesszo = szoveg.find(',', eleje);
    if (vesszo == std::string_view::npos) break;
    tesz(szoveg.substr(eleje, vesszo - eleje));
    eleje = vesszo + 1;
  }
  tesz(szoveg.substr(eleje));
}

}  // namespace

bool Fuggoseg(std::string_view line) { return line.find(kNyil) != std::string_view::npos; }

Halmaz Nevek(std::string_view szoveg) {
  // A short list goes straight into the set: each insertion walks at most a
  // few nodes, and the list of strings to sort is never built.
  constexpr std::size_t kRovid = 16;
  if (static_cast<std::size_t>(std::count(szoveg.begin(), szoveg.end(), ',')) < kRovid) {
    Halmaz h;
    Vag(szoveg, [&h](std::string_view nev) { h.Betesz(std::string(nev)); });
    return h;
  }
  std::vector<std::string> nevek;
  Vag(szoveg, [&nevek](std::string_view nev) { nevek.emplace_back(nev); });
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

void Besorol(std::string_view line, Listak& listak) {
  f(line, Fuggoseg(line) ? listak.fuggosegek_ : listak.semak_);
}
