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
//    schemes inside it.
// 4. From the row of a scheme that holds a key, a chase aimed at that row
//    alone: Z starts as its scheme, and each scheme R that shares a name with
//    Z is paired with it, the two rows agreeing on Z ∩ R; the closure of
//    Z ∩ R under the dependencies, stopped once it has R's names outside Z,
//    gives the steps that make those names distinguished in the row. This is
//    Z of the preservation test grown from the scheme; when it reaches every
//    name the decomposition is lossless. It always does when the
//    decomposition preserves the dependencies (a preserving decomposition
//    with a scheme holding a key is lossless), and it touches no other row.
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
// scheme), which is not among them.
//
// Cost. 1-2: O(N) for an input of N name occurrences. 3: one closure per
// scheme that holds every name on no right side and lies inside no closure
// found, O(S * |F|) at worst for S schemes and dependencies of total size
// |F|, usually one. 4: per scheme visited (once per name Z gains inside it)
// its names and a closure, O(|R| + |F|), so O(N * |F|) at worst and O(N + |F|)
// on a chain of schemes. 5: as tablo.h states. Work is counted in names
// touched and look-ups across all of them; past `munka` work or `cellak`
// cells held the answer is Nyitott (or, when 3 has found it lossy, lossy with
// no table), never a guess.
#ifndef FDPRESERVE_HAJSZA_H_
#define FDPRESERVE_HAJSZA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decomposition.h"
#include "tablo.h"

// The limits of one chase. The defaults keep a chase of a million
// dependencies within a few seconds and a few hundred MiB.
struct HajszaBeallitas {
  std::uint64_t munka = 200'000'000;  // look-ups and names touched
  std::uint64_t cellak = 8'000'000;   // cells of the tableau and steps held
};

// The answer.
enum class Osszekapcsolas : std::uint8_t {
  Nyitott,          // not decided within the limits
  Vesztesegmentes,  // lossless
  Veszteseges,      // lossy
};

// Why the answer is what it is; for Nyitott, and for a lossy answer without
// its table, which limit stopped the chase.
enum class HajszaOk : std::uint8_t {
  Hajsza,      // the chase itself: a row became distinguished, or none did
  NincsSema,   // there are no schemes
  HianyzoNev,  // a name lies in no scheme (hianyzoNevek)
  NincsKulcs,  // no scheme holds a key of the relation
  MunkaKeret,  // the work limit (HajszaBeallitas::munka)
  CellaKeret,  // the limit of cells held (HajszaBeallitas::cellak)
  Ellenorzes,  // a witness failed its own check (a fault of this program)
};

struct HajszaEredmeny {
  Osszekapcsolas valasz = Osszekapcsolas::Nyitott;
  HajszaOk ok = HajszaOk::Hajsza;
  // The names that no scheme holds, ascending.
  std::vector<std::int32_t> hianyzoNevek;
  // Lossless: the scheme whose row became distinguished everywhere, and the
  // steps that made it so, in order, each applied (HajszaLepes::kituntetett
  // filled in).
  std::uint32_t sor = 0;
  std::vector<HajszaLepes> lepesek;
  // Lossy: the chase's final rows, when the chase ran to its end (tablaKesz);
  // else tablaOk says why there is none (HianyzoNev, or a limit).
  bool tablaKesz = false;
  HajszaOk tablaOk = HajszaOk::Hajsza;
  HajszaTabla tabla;
  // The work counted, and the cells the whole chase held.
  std::uint64_t munka = 0;
  std::size_t cellak = 0;
};

// The chase of the decomposition `f`.
HajszaEredmeny Hajsza(const Felbontas& f, const HajszaBeallitas& beallitas = {});

#endif  // FDPRESERVE_HAJSZA_H_
