#include "containment.h"

#include <algorithm>

#include "epoch.h"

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

void Tartalmazas(const Felbontas& f, const Kerdesek& k, const Sematerkep& t,
                 std::uint32_t utolsoKor, std::vector<Sors>& sors,
                 std::vector<std::uint32_t>& tanu) {
  const Szabalyok& sz = k.szabalyok;
  Jelolo semaJel(f.SemaDb(), utolsoKor);  // schemes holding the left side
  std::vector<std::uint32_t> jeloltek;    // the same, as a list
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    const Szelet<std::int32_t> kerdes = sz.jobb[g];
    if (kerdes.empty()) continue;
    const Szelet<std::int32_t> bal = sz.bal[g];
    const std::size_t eleje = sz.jobb.Eleje(g);
    // The schemes holding the whole left side, found from its rarest name.
    semaJel.Urit();
    jeloltek.clear();
    const std::int32_t ritka = Ritka(t, bal);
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
