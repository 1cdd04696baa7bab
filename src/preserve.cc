#include "preserve.h"

const std::string kFuggosegorzo =
    "\nf\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";
const std::string kNemFuggosegorzo =
    "\nnem f\xFC"
    "gg\xF5s\xE9g\xF5rz\xF5";

const std::string& Itelet(bool orzo) { return orzo ? kFuggosegorzo : kNemFuggosegorzo; }
