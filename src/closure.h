#ifndef FDPRESERVE_CLOSURE_H_
#define FDPRESERVE_CLOSURE_H_

#include <vector>

#include "halmaz.h"

// The closure of `kezdo` under the dependencies of `fuggosegek` (left side at
// 2k, right side at 2k+1): the smallest superset of `kezdo` that holds the
// right side of every dependency whose left side it holds.
Halmaz Lezart(Halmaz kezdo, const std::vector<Halmaz>& fuggosegek);

#endif  // FDPRESERVE_CLOSURE_H_
