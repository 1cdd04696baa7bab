// The questions settled inside one scheme (step 2 of engine.h).
//
// X->b is preserved at once when X ∪ {b} lies in one scheme R: it is then in
// the projection onto R. The schemes that hold X are found from the name of X
// that the fewest schemes hold, and b is looked up in them (or they among
// b's schemes, whichever list is shorter). A name held by a sixteenth of the
// S schemes or more (and by at least 64) also has its schemes as a bitset:
// when even X's rarest name has one, the schemes holding X are the
// intersection of the bitsets of X's names, and b is looked up with one
// more (S/64 words each), instead of a look at every scheme of the rarest
// name. The bitsets take at most half the memory of those names' lists, for
// the length of the check.
//
// Cost: per group X->Y, O((|X| + |Y|) * min(m, S/64) * log |R|) for m the
// schemes of X's rarest name, which is O(N log N) on most inputs for N name
// occurrences; the worst case, many schemes holding every name of many left
// sides (questions whose every scheme must be looked at), is O(N * S / 64),
// where it was O(N * S) with lists alone. Deciding whether any of S sets
// holds a given set is no easier than the orthogonal vectors problem, for
// which no method faster than about N * S is known.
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
