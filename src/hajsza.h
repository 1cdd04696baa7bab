// Hajsza: whether the decomposition is a lossless join, by the chase, with a
// witness for the answer.
//
// The relation is every name of the input, those of the schemes and those of
// the dependencies. Its decomposition into the schemes is lossless (joining
// the schemes' projections of any relation that satisfies the dependencies
// gives back exactly that relation) when the chase of the tableau (tablo.h)
// ends with a row distinguished everywhere. Answers, in this order, each
// exact:
//
// 1. A name that no scheme holds: lossy (the join has no value for it).
// 2. A scheme holding every name: lossless, with no step.
// 3. A row can only end distinguished in names its scheme's closure reaches
//    (the two-row relation that agrees exactly on that closure satisfies the
//    dependencies and keeps the row apart elsewhere), and never in a name
//    that is on no right side unless its scheme holds it. So when no scheme
//    holds a key of the relation (a set whose closure is every name), the
//    decomposition is lossy. Each scheme holding every such name is closed
//    once, with the largest closure short of every name kept to pass over
//    schemes inside it. When one holds a key and the caller says that the
//    decomposition preserves the dependencies (the engine's verdict), it is
//    lossless: a preserving decomposition with a scheme holding a key is.
// 4. From the row of a scheme that holds a key, a chase aimed at that row
//    alone: Z starts as its scheme; a dependency X->b that lies inside one
//    scheme gives b in one step once Z holds X (the row and that scheme's
//    row agree on X, both distinguished there); when none does, a scheme R
//    that shares a name with Z is paired with the row, the two agreeing on
//    Z ∩ R, and the closure of Z ∩ R under the dependencies, stopped once it
//    has R's names outside Z, gives the steps. This is Z of the preservation
//    test grown from the scheme; when it reaches every name the decomposition
//    is lossless. It always does when the decomposition preserves the
//    dependencies, and it touches no other row. For a preserving
//    decomposition these are the witness's steps only: the answer is known.
// 5. Otherwise the whole chase (Tablo::Kimerit) decides, or gives the final
//    rows of a lossy decomposition as its witness.
//
// The witness of a lossless answer is the steps that make the row
// distinguished (for answers 4 and 5 the steps the chase took for it, read
// back from the proof of every equality it needed), replayed on a fresh
// tableau before they are returned, which fills in what each made
// distinguished and checks that the row ends distinguished everywhere. The
// witness of a lossy answer is the chase's final rows: a relation that
// satisfies every dependency, whose projections onto the schemes join to the
// row distinguished everywhere (each scheme's row is distinguished on its
// scheme), which is not among them. When a limit stops the chase after the
// answer is known (by 1-3), the answer stands without its witness.
//
// Cost. 1-2: O(N) for an input of N integers (BemenetMeret). 3: one closure per
// scheme that holds every name on no right side and lies inside no closure
// found, O(S * |F|) at worst for S schemes and dependencies of total size
// |F|, usually one. 4: per scheme visited (once per name Z gains inside it)
// its names and a closure, O(|R| + |F|), so O(N * |F|) at worst and O(N + |F|)
// on a chain of schemes. 5: as tablo.h states. Work is counted in names
// touched and look-ups across all of them; past `munka` work or `cellak`
// cells held the answer is Nyitott (or the answer 1-3 gave, without its
// witness), never a guess.
#ifndef FDPRESERVE_HAJSZA_H_
#define FDPRESERVE_HAJSZA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decomposition.h"
#include "tablo.h"

// The limits of one chase. Work runs at 2 to 5 * 10^7 a second on the
// benchmark's machine, where the tool takes about a second per 10^6
// integers of input: the default limits grow with the input as the tool's
// time does, up to a few seconds (docs/performance.md).
struct HajszaBeallitas {
  // Look-ups, names and rules touched. The default (UINT64_MAX) is 256 per
  // integer of the input (BemenetMeret) plus 2^24, at most 10^8.
  std::uint64_t munka = UINT64_MAX;
  // Of that, at most this much for the witness alone once the answer is
  // known (by answers 1-3 of the header); the default (UINT64_MAX) is 64
  // per integer of the input plus 2^24, at most 10^8.
  std::uint64_t tanuMunka = UINT64_MAX;
  // Cells of the tableau and steps held; the default (UINT64_MAX) is 16 per
  // integer of the input and at least 65,536: a table larger than that is
  // no witness anyone reads, and where the chase fills most of the tableau
  // (a ring of schemes, lossy) it is reached within a second.
  std::uint64_t cellak = UINT64_MAX;
  // Build the witness; without it the chase stops as soon as the answer is
  // known (the repair checks its decompositions so).
  bool tanu = true;
  // Tableaux of at most this many cells keep them in a plain array
  // (Tablo); the default (SIZE_MAX) means Tablo::SuruKeret. Tests set 0.
  std::size_t suru = SIZE_MAX;
};

// The answer.
enum class Osszekapcsolas : std::uint8_t {
  Nyitott,          // not decided within the limits
  Vesztesegmentes,  // lossless
  Veszteseges,      // lossy
};

// Why the answer is what it is; for Nyitott, and for an answer without its
// witness, which limit stopped the chase.
enum class HajszaOk : std::uint8_t {
  Hajsza,      // the chase itself: a row became distinguished, or none did
  NincsSema,   // there are no schemes
  HianyzoNev,  // a name lies in no scheme (hianyzoNevek)
  NincsKulcs,  // no scheme holds a key of the relation
  OrzoKulcs,   // preserving, and scheme `sor` holds a key of the relation
  MunkaKeret,  // the work limit (HajszaBeallitas::munka)
  CellaKeret,  // the limit of cells held (HajszaBeallitas::cellak)
  Ellenorzes,  // a witness failed its own check (a fault of this program)
};

struct HajszaEredmeny {
  Osszekapcsolas valasz = Osszekapcsolas::Nyitott;
  HajszaOk ok = HajszaOk::Hajsza;
  // The names that no scheme holds, ascending.
  std::vector<std::int32_t> hianyzoNevek;
  // Lossless: the scheme whose row became distinguished everywhere (or, by
  // OrzoKulcs, holds a key), and the steps that make it so, in order, each
  // applied (HajszaLepes::kituntetett filled in).
  std::uint32_t sor = 0;
  std::vector<HajszaLepes> lepesek;
  // Lossy: the chase's final rows.
  HajszaTabla tabla;
  // The witness (lepesek or tabla) is there; else tanuOk says why not
  // (NincsSema, HianyzoNev: there is none to give; a limit; or not asked).
  bool tanuKesz = false;
  HajszaOk tanuOk = HajszaOk::Hajsza;
  // The work counted, and the cells the whole chase held.
  std::uint64_t munka = 0;
  std::size_t cellak = 0;
};

// The chase of the decomposition `f`, which must still hold its names'
// count and its dependencies (not Felbontas::FuggosegeketElenged). `orzo`:
// the engine found that this f preserves every dependency (Motor::Dont gave
// true); false when unknown.
HajszaEredmeny Hajsza(const Felbontas& f, const HajszaBeallitas& beallitas = {}, bool orzo = false);

#endif  // FDPRESERVE_HAJSZA_H_
