#include "model.h"

#include <algorithm>
#include <string>

#include "engine.h"
#include "parse.h"
#include "run.h"

Halmaz NevHalmaz(std::string_view szoveg) {
  // A short list goes straight into the set: each insertion walks at most a
  // few nodes, and the list of strings to sort is never built.
  constexpr std::size_t kRovid = 16;
  if (static_cast<std::size_t>(std::count(szoveg.begin(), szoveg.end(), ',')) < kRovid) {
    Halmaz h;
    Nevenkent(szoveg, [&h](std::string_view nev) { h.Betesz(std::string(nev)); });
    return h;
  }
  std::vector<std::string> nevek;
  Nevenkent(szoveg, [&nevek](std::string_view nev) { nevek.emplace_back(nev); });
  return Halmaz::Listabol(std::move(nevek));
}

void f(std::string_view line, std::vector<Halmaz>& lista) {
  const std::size_t nyil = Nyil(line);
  if (nyil == std::string_view::npos) {
    lista.push_back(NevHalmaz(line));
    return;
  }
  lista.push_back(NevHalmaz(line.substr(0, nyil)));
  lista.push_back(NevHalmaz(line.substr(nyil + kNyil.size())));
}

void Besorol(std::string_view line, Listak& listak) {
  f(line, Fuggoseg(line) ? listak.fuggosegek_ : listak.semak_);
}

// Passes over the list until one adds nothing. A dependency adds names at most
// once (the set only grows), so there are at most m + 1 passes; most inputs
// settle in two or three.
Halmaz Lezart(Halmaz kezdo, const std::vector<Halmaz>& fuggosegek) {
  const std::size_t m = fuggosegek.size() / 2;
  std::vector<bool> alkalmazva(m, false);
  bool valtozott = true;
  while (valtozott) {
    valtozott = false;
    for (std::size_t k = 0; k < m; ++k) {
      if (alkalmazva[k] || !(fuggosegek[2 * k] < kezdo)) continue;
      alkalmazva[k] = true;
      if (fuggosegek[2 * k + 1] < kezdo) continue;
      kezdo = kezdo + fuggosegek[2 * k + 1];
      valtozott = true;
    }
  }
  return kezdo;
}

bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Listakbol(semak, fuggosegek);
  return Motor(f).Dont(false);
}

namespace {

std::vector<std::string_view> Nevei(const Halmaz& h) {
  std::vector<std::string_view> nevek;
  nevek.reserve(h.Darab());
  for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) nevek.emplace_back(p->name_);
  return nevek;
}

}  // namespace

Felbontas Listakbol(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  Felbontas f;
  for (const Halmaz& sema : semak) f.SemaNevekbol(Nevei(sema));
  for (std::size_t k = 0; k + 1 < fuggosegek.size(); k += 2) {
    f.FuggosegNevekbol(Nevei(fuggosegek[k]), Nevei(fuggosegek[k + 1]));
  }
  return f;
}

int Futtat(int argc, const char* const* argv, Elemzo elemzo) {
  Listak listak;
  return Futtat(argc, argv,
                Elemzes{[&listak](std::string_view line) { Besorol(line, listak); },
                        [&listak, elemzo] { return elemzo(listak.semak_, listak.fuggosegek_); }});
}
