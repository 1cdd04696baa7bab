#include "straightforward.h"

#include "model.h"

namespace {

bool EgyszeruMegorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
                       const std::vector<Halmaz>& fuggosegek) {
  // A dependency inside one scheme is preserved without a closure.
  const Halmaz egesz = bal + jobb;
  for (const Halmaz& sema : semak) {
    if (egesz < sema) return true;
  }
  Halmaz z = bal;
  bool nott = true;
  while (nott && !(jobb < z)) {
    nott = false;
    for (const Halmaz& sema : semak) {
      const Halmaz uj = Lezart(z * sema, fuggosegek) * sema;
      if (uj < z) continue;
      z = z + uj;
      nott = true;
    }
  }
  return jobb < z;
}

}  // namespace

bool EgyszeruFuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  for (std::size_t k = 0; k + 1 < fuggosegek.size(); k += 2) {
    if (!EgyszeruMegorzott(fuggosegek[k], fuggosegek[k + 1], semak, fuggosegek)) return false;
  }
  return true;
}
