#include "miert.h"

#include <algorithm>

Miert::Miert(const Felbontas& f)
    : sz_(HajszaSzabalyok::Keszit(f)),
      lezaro_(sz_),
      eredet_(f.Nevek().Meret(), 0),
      sorszam_(f.Nevek().Meret(), 0),
      alap_(f.Nevek().Meret()),
      kell_(f.Nevek().Meret()),
      hasznalt_(f.FuggosegDb()) {
  csoportja_.resize(sz_.sz.jobb.Osszes());
  for (std::uint32_t g = 0; g < sz_.sz.jobb.Meret(); ++g) {
    for (std::size_t i = 0; i < sz_.sz.jobb.Db(g); ++i) csoportja_[sz_.sz.jobb.Eleje(g) + i] = g;
  }
}

std::vector<std::uint32_t> Miert::Fuggosegek(const std::vector<std::int32_t>& ebbol,
                                             const std::vector<std::int32_t>& ad) {
  alap_.Urit();
  lezaro_.Kezd();
  for (const std::int32_t a : ebbol) {
    alap_.Betesz(static_cast<std::size_t>(a));
    lezaro_.Tesz(a);
  }
  std::size_t hianyzik = 0;
  kell_.Urit();
  for (const std::int32_t b : ad) {
    if (!alap_.Benne(static_cast<std::size_t>(b)) && kell_.Betesz(static_cast<std::size_t>(b))) {
      ++hianyzik;
    }
  }
  if (hianyzik == 0) return {};
  lezaro_.Fut([&](std::int32_t b, std::size_t poz) {
    eredet_[static_cast<std::size_t>(b)] = poz;
    sorszam_[static_cast<std::size_t>(b)] = lezaro_.Tagok().size();
    if (kell_.Benne(static_cast<std::size_t>(b))) --hianyzik;
    return hianyzik == 0;
  });
  if (hianyzik > 0) return {};
  // Back from the names sought: each came from one right-side position,
  // whose group's left side was needed before it.
  std::vector<std::int32_t> verem;
  for (const std::int32_t b : ad) {
    if (!alap_.Benne(static_cast<std::size_t>(b))) verem.push_back(b);
  }
  std::sort(verem.begin(), verem.end());
  verem.erase(std::unique(verem.begin(), verem.end()), verem.end());
  for (std::size_t i = 0; i < verem.size(); ++i) {
    const std::size_t poz = eredet_[static_cast<std::size_t>(verem[i])];
    for (const std::int32_t x : sz_.sz.bal[csoportja_[poz]]) {
      if (alap_.Benne(static_cast<std::size_t>(x)) || !kell_.Betesz(static_cast<std::size_t>(x))) {
        continue;
      }
      verem.push_back(x);
    }
  }
  // In the order the closure reached them, each dependency at its first
  // needed name.
  std::sort(verem.begin(), verem.end(), [this](std::int32_t a, std::int32_t b) {
    return sorszam_[static_cast<std::size_t>(a)] < sorszam_[static_cast<std::size_t>(b)];
  });
  std::vector<std::uint32_t> fuggosegek;
  hasznalt_.Urit();
  for (const std::int32_t b : verem) {
    const std::uint32_t d = sz_.fugg[eredet_[static_cast<std::size_t>(b)]];
    if (hasznalt_.Betesz(d)) fuggosegek.push_back(d);
  }
  return fuggosegek;
}
