#include "preserve.h"

#include "decomposition.h"
#include "engine.h"

const std::string kFuggosegorzo =
    "\nf\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";
const std::string kNemFuggosegorzo =
    "\nnem f\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";

bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek) {
  const Felbontas f = Felbontas::Listakbol(semak, fuggosegek);
  return Motor(f).Dont(false);
}

const std::string& Itelet(bool orzo) { return orzo ? kFuggosegorzo : kNemFuggosegorzo; }
