#include "preserve.h"

#include "engine.h"

const std::string kFuggosegorzo =
    "\nf\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";
const std::string kNemFuggosegorzo =
    "\nnem f\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";

// The indexed form is built once for the whole list.
bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  if (fuggosegek.size() < 2) return true;
  return Motor(semak, fuggosegek).Fuggosegorzo();
}

const std::string& Itelet(bool orzo) { return orzo ? kFuggosegorzo : kNemFuggosegorzo; }
