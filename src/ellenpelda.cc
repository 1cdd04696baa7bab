#include "ellenpelda.h"

#include <algorithm>
#include <stdexcept>

bool Ellenpelda::Egyezik(std::int32_t nev) const {
  return std::binary_search(z.begin(), z.end(), nev);
}

void Ellenpelda::Vetit(const Felbontas& f, std::uint32_t s, std::vector<std::int32_t>& egyezo,
                       std::vector<std::int32_t>& eltero) const {
  egyezo.clear();
  eltero.clear();
  for (const std::int32_t a : f.Sema(s)) (Egyezik(a) ? egyezo : eltero).push_back(a);
}

Ellenpeldak::Ellenpeldak(const Felbontas& f, Motor& m)
    : f_(f),
      m_(m),
      nevSemai_(Szomszedsag<std::uint32_t>::Epit(f.Nevek().Meret(),
                                                 [&f](auto tesz) {
                                                   for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
                                                     for (const std::int32_t a : f.Sema(s)) {
                                                       tesz(static_cast<std::size_t>(a), s);
                                                     }
                                                   }
                                                 })),
      latott_(f.SemaDb()) {}

Ellenpelda Ellenpeldak::Adj(std::uint32_t d, std::size_t legtobb) {
  if (m_.Sorsa(d) != Sors::Elveszett)
    throw std::invalid_argument("Ellenpeldak::Adj: not a lost dependency");
  Ellenpelda e;
  e.fuggoseg = d;
  e.z = m_.Z(d);
  for (const std::int32_t b : f_.Jobb(d)) {
    if (!e.Egyezik(b)) e.hianyzo.push_back(b);
  }
  latott_.Urit();
  auto semai = [this, &e, legtobb](std::int32_t a) {
    for (const std::uint32_t s : nevSemai_[static_cast<std::size_t>(a)]) {
      if (!latott_.Betesz(s)) continue;
      ++e.semaDb;
      if (e.semak.size() < legtobb) e.semak.push_back(s);
    }
  };
  for (const std::int32_t a : f_.Bal(d)) semai(a);
  for (const std::int32_t a : f_.Jobb(d)) semai(a);
  std::sort(e.semak.begin(), e.semak.end());
  return e;
}
