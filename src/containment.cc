#include "containment.h"

#include <algorithm>
#include <cstddef>

#include "epoch.h"
#include "port.h"

namespace {

bool SemabanVan(const Felbontas& f, std::uint32_t s, std::int32_t a) {
  const Szelet<std::int32_t> sema = f.Sema(s);
  return std::binary_search(sema.begin(), sema.end(), a);
}

// The name of `w` that the fewest schemes hold.
std::int32_t Ritka(const Sematerkep& t, Szelet<std::int32_t> w) {
  std::int32_t ritka = w[0];
  for (std::int32_t a : w) {
    if (t.nevSemai.Db(static_cast<std::size_t>(a)) <
        t.nevSemai.Db(static_cast<std::size_t>(ritka))) {
      ritka = a;
    }
  }
  return ritka;
}

}  // namespace

std::int64_t Tarto(const Felbontas& f, const Sematerkep& t, Szelet<std::int32_t> w) {
  const std::int32_t ritka = Ritka(t, w);
  for (std::uint32_t s : t.nevSemai[static_cast<std::size_t>(ritka)]) {
    if (f.Sema(s).size() < w.size()) continue;
    bool mindBenne = true;
    for (std::int32_t a : w) {
      if (a != ritka && !SemabanVan(f, s, a)) {
        mindBenne = false;
        break;
      }
    }
    if (mindBenne) return s;
  }
  return -1;
}

namespace {

// The schemes of the names that many schemes hold, as bitsets over the
// schemes: a name held by at least a sixteenth of them. A bitset of S bits
// then takes at most half the memory of the name's list of schemes, and
// intersecting two costs S/64 words instead of a look-up per scheme.
class Semabitek {
 public:
  Semabitek(const Felbontas& f, const Sematerkep& t) : szo_((f.SemaDb() + 63) / 64) {
    const std::size_t semaDb = f.SemaDb();
    const std::size_t nevDb = t.nevSemai.Meret();
    sor_.assign(nevDb, -1);
    std::size_t db = 0;
    for (std::size_t a = 0; a < nevDb; ++a) {
      const std::size_t n = t.nevSemai.Db(a);
      if (n >= kMin && n * 16 >= semaDb) sor_[a] = static_cast<std::int32_t>(db++);
    }
    bitek_.assign(db * szo_, 0);
    for (std::size_t a = 0; a < nevDb; ++a) {
      if (sor_[a] < 0) continue;
      std::uint64_t* ide = Sor(static_cast<std::int32_t>(a));
      for (std::uint32_t s : t.nevSemai[a]) ide[s / 64] |= std::uint64_t{1} << (s % 64);
    }
  }
  bool Van(std::int32_t a) const { return sor_[static_cast<std::size_t>(a)] >= 0; }
  std::size_t Szo() const { return szo_; }
  // Name a's bitset (Van(a) must hold).
  const std::uint64_t* Sor(std::int32_t a) const {
    return &bitek_[static_cast<std::size_t>(sor_[static_cast<std::size_t>(a)]) * szo_];
  }

 private:
  std::uint64_t* Sor(std::int32_t a) {
    return &bitek_[static_cast<std::size_t>(sor_[static_cast<std::size_t>(a)]) * szo_];
  }
  // Below this many schemes a list is short enough to walk.
  static constexpr std::size_t kMin = 64;
  std::size_t szo_;
  std::vector<std::int32_t> sor_;  // per name: its bitset's row, or -1
  std::vector<std::uint64_t> bitek_;
};

// The first scheme of both bitsets, or -1.
std::int64_t ElsoKozos(const std::uint64_t* x, const std::uint64_t* y, std::size_t szo) {
  for (std::size_t w = 0; w < szo; ++w) {
    const std::uint64_t k = x[w] & y[w];
    if (k != 0) return static_cast<std::int64_t>(w * 64 + static_cast<std::size_t>(ElsoBit(k)));
  }
  return -1;
}

// Group g's questions, when every name of its left side has a bitset: the
// schemes holding the left side are the intersection of their bitsets.
void Bitekkel(const Kerdesek& k, const Sematerkep& t, const Semabitek& b, std::uint32_t g,
              std::vector<std::uint64_t>& j, std::vector<Sors>& sors,
              std::vector<std::uint32_t>& tanu) {
  const Szabalyok& sz = k.szabalyok;
  const Szelet<std::int32_t> bal = sz.bal[g];
  const std::size_t szo = b.Szo();
  const std::uint64_t* elso = b.Sor(bal[0]);
  j.assign(elso, elso + szo);
  bool ures = true;
  for (std::size_t w = 0; w < szo; ++w) {
    for (std::size_t i = 1; i < bal.size(); ++i) j[w] &= b.Sor(bal[i])[w];
    ures = ures && j[w] == 0;
  }
  if (ures) return;
  const Szelet<std::int32_t> kerdes = sz.jobb[g];
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    std::int64_t tarto = -1;
    if (b.Van(kerdes[i])) {
      tarto = ElsoKozos(j.data(), b.Sor(kerdes[i]), szo);
    } else {
      for (std::uint32_t s : t.nevSemai[static_cast<std::size_t>(kerdes[i])]) {
        if ((j[s / 64] >> (s % 64) & 1) != 0) {
          tarto = s;
          break;
        }
      }
    }
    if (tarto < 0) continue;
    sors[sz.jobb.Eleje(g) + i] = Sors::Semaban;
    if (!tanu.empty()) tanu[sz.jobb.Eleje(g) + i] = static_cast<std::uint32_t>(tarto);
  }
}

}  // namespace

void Tartalmazas(const Felbontas& f, const Kerdesek& k, const Sematerkep& t,
                 std::uint32_t utolsoKor, std::vector<Sors>& sors,
                 std::vector<std::uint32_t>& tanu) {
  const Szabalyok& sz = k.szabalyok;
  const Semabitek bitek(f, t);
  std::vector<std::uint64_t> jBitek;      // the schemes holding the left side, as a bitset
  Jelolo semaJel(f.SemaDb(), utolsoKor);  // the same, marked
  std::vector<std::uint32_t> jeloltek;    // the same, as a list
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    const Szelet<std::int32_t> kerdes = sz.jobb[g];
    if (kerdes.empty()) continue;
    const Szelet<std::int32_t> bal = sz.bal[g];
    const std::size_t eleje = sz.jobb.Eleje(g);
    const std::int32_t ritka = Ritka(t, bal);
    if (bitek.Van(ritka)) {
      // Even its rarest name is in many schemes: every name of it has a bitset.
      Bitekkel(k, t, bitek, g, jBitek, sors, tanu);
      continue;
    }
    // The schemes holding the whole left side, found from its rarest name.
    semaJel.Urit();
    jeloltek.clear();
    for (std::uint32_t s : t.nevSemai[static_cast<std::size_t>(ritka)]) {
      bool mindBenne = f.Sema(s).size() > bal.size();
      for (std::size_t j = 0; mindBenne && j < bal.size(); ++j) {
        mindBenne = bal[j] == ritka || SemabanVan(f, s, bal[j]);
      }
      if (mindBenne) {
        semaJel.Betesz(s);
        jeloltek.push_back(s);
      }
    }
    if (jeloltek.empty()) continue;
    for (std::size_t i = 0; i < kerdes.size(); ++i) {
      const std::int32_t b = kerdes[i];
      const Szelet<std::uint32_t> semai = t.nevSemai[static_cast<std::size_t>(b)];
      std::int64_t tarto = -1;
      if (semai.size() <= jeloltek.size()) {
        for (std::uint32_t s : semai) {
          if (semaJel.Benne(s)) {
            tarto = s;
            break;
          }
        }
      } else {
        for (std::uint32_t s : jeloltek) {
          if (SemabanVan(f, s, b)) {
            tarto = s;
            break;
          }
        }
      }
      if (tarto >= 0) {
        sors[eleje + i] = Sors::Semaban;
        if (!tanu.empty()) tanu[eleje + i] = static_cast<std::uint32_t>(tarto);
      }
    }
  }
}
