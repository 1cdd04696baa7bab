// The straightforward preservation test, kept to measure the engine against
// and to check its verdicts: the standard test on the `Halmaz` lists, with a
// closure that passes over every dependency until a pass adds nothing. No
// index, no caching; each dependency is tested on its own.
#ifndef FDPRESERVE_STRAIGHTFORWARD_H_
#define FDPRESERVE_STRAIGHTFORWARD_H_

#include <vector>

#include "halmaz.h"

// True when every dependency of `fuggosegek` (left side at 2k, right side at
// 2k+1) is preserved by `semak`; the same verdict as Fuggosegorzo (model.h).
bool EgyszeruFuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);

#endif  // FDPRESERVE_STRAIGHTFORWARD_H_
