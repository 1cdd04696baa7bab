// The preservation test: does the decomposition into the schemes preserve the
// dependencies?
//
// A dependency X->Y is preserved when it follows from the union of the
// projections of the dependencies' closure onto the schemes. That union is never
// built; the standard test computes the closure of X under it directly. Z starts
// as X; for every scheme R, the names of R that follow from Z ∩ R under all
// dependencies, (Z ∩ R)+ ∩ R, are added to Z; the walk over the schemes repeats
// until Z stops growing. Z is then the closure of X under the projections, and
// X->Y is preserved exactly when Y ⊆ Z. Each step stays inside one scheme, but
// Z carries what one scheme gave into the next, so chains across any number of
// schemes are found.
#ifndef FDPRESERVE_PRESERVE_H_
#define FDPRESERVE_PRESERVE_H_

#include <string>
#include <vector>

#include "halmaz.h"

// The verdict lines in ISO 8859-2 bytes, each behind a line feed, so that
// writing one puts an empty line before the verdict.
extern const std::string kFuggosegorzo;     // "függőségőrző"
extern const std::string kNemFuggosegorzo;  // "nem függőségőrző"

// True when every dependency of `fuggosegek` (left side at 2k, right side at
// 2k+1) is preserved; an empty list is preserved by any decomposition.
bool Fuggosegorzo(const std::vector<Halmaz>& semak, const std::vector<Halmaz>& fuggosegek);

// The verdict line for `orzo`.
const std::string& Itelet(bool orzo);

#endif  // FDPRESERVE_PRESERVE_H_
