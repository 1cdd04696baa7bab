// The questions settled inside one scheme (step 2 of engine.h).
//
// X->b is preserved at once when X ∪ {b} lies in one scheme R: it is then in
// the projection onto R. The schemes that hold X are found from the name of X
// that the fewest schemes hold, and b is looked up in them (or they among
// b's schemes, whichever list is shorter).
//
// Cost: O(sum over left sides X of (schemes holding X's rarest name) *
// |X| log |R|), which is O(N log N) on most inputs and at most O(N^1.5 log N)
// on inputs built to defeat it (many schemes holding every name of many left
// sides), for N name occurrences.
#ifndef FDPRESERVE_CONTAINMENT_H_
#define FDPRESERVE_CONTAINMENT_H_

#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "decomposition.h"
#include "questions.h"

// Marks Semaban every question of `k` whose left side and name lie in one
// scheme, and puts that scheme into `tanu` at the question's position (when
// `tanu` is not empty). `sors` and `tanu` are per question.
void Tartalmazas(const Felbontas& f, const Kerdesek& k, const Sematerkep& t,
                 std::uint32_t utolsoKor, std::vector<Sors>& sors,
                 std::vector<std::uint32_t>& tanu);

// A scheme holding every name of `w` (sorted, not empty), or -1.
std::int64_t Tarto(const Felbontas& f, const Sematerkep& t, Szelet<std::int32_t> w);

#endif  // FDPRESERVE_CONTAINMENT_H_
