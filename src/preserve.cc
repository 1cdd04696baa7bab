#include "preserve.h"

#include <algorithm>

#include "decomposition.h"
#include "engine.h"

const std::string kFuggosegorzo =
    "\nf\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";
const std::string kNemFuggosegorzo =
    "\nnem f\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";

namespace {

Felbontas Felbont(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  Felbontas f;
  for (const Halmaz& sema : semak) f.SemaHalmazbol(sema);
  for (std::size_t k = 0; k + 1 < fuggosegek.size(); k += 2) {
    f.FuggosegHalmazbol(fuggosegek[k], fuggosegek[k + 1]);
  }
  return f;
}

}  // namespace

bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Felbont(semak, fuggosegek);
  std::vector<std::int32_t> x;
  for (const Halmaz::Node* p = bal.Elso(); p != nullptr; p = p->link) {
    const std::int32_t a = f.Nevek().Keres(p->name);
    if (a >= 0) x.push_back(a);  // a name nothing else mentions starts nothing
  }
  std::sort(x.begin(), x.end());
  Motor motor(f);
  const std::vector<std::int32_t> z = motor.Zhalmaz(Szelet<std::int32_t>(x.data(), x.size()));
  for (const Halmaz::Node* p = jobb.Elso(); p != nullptr; p = p->link) {
    if (bal.Eleme(p->name)) continue;
    const std::int32_t b = f.Nevek().Keres(p->name);
    if (b < 0 || !std::binary_search(z.begin(), z.end(), b)) return false;
  }
  return true;
}

bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Felbont(semak, fuggosegek);
  return Motor(f).Dont(false);
}

const std::string& Itelet(bool orzo) { return orzo ? kFuggosegorzo : kNemFuggosegorzo; }
