#include "definition.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Maszk = std::uint64_t;
using Szabalyok = std::vector<std::pair<Maszk, Maszk>>;

Maszk Lezaras(Maszk x, const Szabalyok& szabalyok) {
  for (bool nott = true; nott;) {
    nott = false;
    for (const auto& [bal, jobb] : szabalyok) {
      if ((bal & ~x) == 0 && (jobb & ~x) != 0) {
        x |= jobb;
        nott = true;
      }
    }
  }
  return x;
}

}  // namespace

std::vector<Halmaz> DefinicioSzerintiZ(const std::vector<Halmaz>& semak,
                                       const std::vector<Halmaz>& fuggosegek) {
  std::map<std::string, int> sorszam;
  std::vector<std::string> nevek;
  auto maszk = [&](const Halmaz& h) {
    Maszk m = 0;
    for (const Halmaz::Node* n = h.Elso(); n != nullptr; n = n->link_) {
      auto it = sorszam.emplace(n->name_, static_cast<int>(sorszam.size())).first;
      if (it->second >= 64) throw std::length_error("more than 64 names");
      if (static_cast<std::size_t>(it->second) == nevek.size()) nevek.push_back(n->name_);
      m |= Maszk{1} << it->second;
    }
    return m;
  };
  Szabalyok f;
  for (std::size_t k = 0; k + 1 < fuggosegek.size(); k += 2) {
    const Maszk bal = maszk(fuggosegek[k]);
    f.emplace_back(bal, maszk(fuggosegek[k + 1]));
  }
  // The projections, one rule per left side: s -> a and s -> b say no more
  // than s -> a ∪ b, and a rule whose right side lies in its left adds
  // nothing. Without this, overlapping schemes repeat the same subsets and
  // the final closures grow with their count.
  std::map<Maszk, Maszk> egyesitett;
  for (const Halmaz& sema : semak) {
    const Maszk r = maszk(sema);
    if (sema.Darab() > 20) throw std::length_error("scheme too large");
    // Every subset s of r, by the standard submask walk.
    for (Maszk s = r;; s = (s - 1) & r) {
      const Maszk jobb = Lezaras(s, f) & r & ~s;
      if (jobb != 0) egyesitett[s] |= jobb;
      if (s == 0) break;
    }
  }
  const Szabalyok vetuletek(egyesitett.begin(), egyesitett.end());
  std::vector<Halmaz> z;
  z.reserve(f.size());
  for (const auto& szabaly : f) {
    const Maszk m = Lezaras(szabaly.first, vetuletek);
    Halmaz h;
    for (std::size_t i = 0; i < nevek.size(); ++i) {
      if ((m >> i) & 1) h.Betesz(nevek[i]);
    }
    z.push_back(std::move(h));
  }
  return z;
}

bool DefinicioSzerint(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  const std::vector<Halmaz> z = DefinicioSzerintiZ(semak, fuggosegek);
  for (std::size_t k = 0; k < z.size(); ++k) {
    if (!(fuggosegek[2 * k + 1] < z[k])) return false;
  }
  return true;
}
