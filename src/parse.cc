#include "parse.h"

#include <algorithm>

bool Fuggoseg(std::string_view line) { return Nyil(line) != std::string_view::npos; }

std::size_t Nyil(std::string_view line) { return line.find(kNyil); }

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
  const std::size_t nyil = Nyil(line);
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
