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
