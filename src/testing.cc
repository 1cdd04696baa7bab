#include "testing.h"

#include <algorithm>

#include "decomposition.h"
#include "engine.h"

Listak Beolvas(const std::vector<std::string>& sorok) {
  Listak listak;
  for (const std::string& sor : sorok) Besorol(sor, listak);
  return listak;
}

bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Listakbol(semak, fuggosegek);
  std::vector<std::int32_t> x;
  for (const Halmaz::Node* p = bal.Elso(); p != nullptr; p = p->link_) {
    const std::int32_t a = f.Nevek().Keres(p->name_);
    if (a >= 0) x.push_back(a);  // a name nothing else mentions starts nothing
  }
  std::sort(x.begin(), x.end());
  Motor motor(f);
  const std::vector<std::int32_t> z = motor.Zhalmaz(Szelet<std::int32_t>(x.data(), x.size()));
  for (const Halmaz::Node* p = jobb.Elso(); p != nullptr; p = p->link_) {
    if (bal.Eleme(p->name_)) continue;
    const std::int32_t b = f.Nevek().Keres(p->name_);
    if (b < 0 || !std::binary_search(z.begin(), z.end(), b)) return false;
  }
  return true;
}
