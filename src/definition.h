// The preservation question answered straight from its definition, for tests
// and fuzzers only: exponential in the size of a scheme.
//
// Every scheme R gets the projection of the dependencies' closure onto it, as
// one dependency S -> (S+ ∩ R) for each subset S of R. A dependency X->Y is
// preserved when Y lies in the closure of X under all those projections. Works
// on at most 64 distinct names and on schemes of at most 20 names.
#ifndef FDPRESERVE_DEFINITION_H_
#define FDPRESERVE_DEFINITION_H_

#include <vector>

#include "halmaz.h"

bool DefinicioSzerint(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);
// Per dependency k (left side X at 2k): Z, the closure of X under the
// projections; the dependency is preserved when its right side lies in Z.
std::vector<Halmaz> DefinicioSzerintiZ(const std::vector<Halmaz>& semak,
                                       const std::vector<Halmaz>& fuggosegek);

#endif  // FDPRESERVE_DEFINITION_H_
