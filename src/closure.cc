#include "closure.h"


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

Lezaro::Lezaro(const Szabalyok& szabalyok, std::uint32_t kezdoKor)
    : sz_(szabalyok),
      figyelt_(szabalyok.bal.Meret(), 0),
      kovetkezo_(szabalyok.bal.Meret(), 0),
      elso_(szabalyok.nevDb, 0),
      tag_(szabalyok.nevDb, kezdoKor) {
  // Each group first waits on the name of its left side that the fewest left
  // sides hold: a name on many left sides would wake many groups at once.
  std::vector<std::uint32_t> gyakorisag(sz_.nevDb, 0);
  for (std::size_t i = 0; i < sz_.bal.Osszes(); ++i) {
    ++gyakorisag[static_cast<std::size_t>(sz_.bal.Tag(i))];
  }
  for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (bal.empty()) {
      ures_ = g;
      continue;
    }
    std::size_t legjobb = 0;
    for (std::size_t j = 1; j < bal.size(); ++j) {
      if (gyakorisag[static_cast<std::size_t>(bal[j])] <
          gyakorisag[static_cast<std::size_t>(bal[legjobb])]) {
        legjobb = j;
      }
    }
    figyelt_[g] = static_cast<std::uint32_t>(legjobb);
    const auto a = static_cast<std::size_t>(bal[legjobb]);
    kovetkezo_[g] = elso_[a];
    elso_[a] = g + 1;
  }
}

void Lezaro::Kezd() {
  tag_.Urit();
  sor_.clear();
  fej_ = 0;
  folyo_ = -1;
  lanc_ = nullptr;
  tuzelt_ = -1;
  uresKesz_ = false;
}

bool Lezaro::Tesz(std::int32_t a) {
  if (!tag_.Betesz(static_cast<std::size_t>(a))) return false;
  sor_.push_back(a);
  return true;
}
