#include "testing.h"

#include "engine.h"

Listak Beolvas(const std::vector<std::string>& sorok) {
  Listak listak;
  for (const std::string& sor : sorok) Besorol(sor, listak);
  return listak;
}

bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek) {
  return Motor(semak, fuggosegek).Megorzott(bal, jobb);
}
