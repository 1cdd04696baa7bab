// Javitas: schemes to add so that the decomposition both preserves the
// dependencies and is a lossless join.
//
// 1. For each left side X of lost dependencies, the scheme X ∪ M, with M the
//    names of their right sides outside Z (what the schemes give from X): its
//    projection holds X->M, so Z grows to the whole right side.
// 2. Each of those schemes is dropped in turn when the others keep every
//    dependency preserved without it. A scheme kept was needed when it was
//    tried, and the schemes only grow fewer afterwards, so none can be left
//    out at the end. The test is the standard one split in two: Z under the
//    original schemes' projections (Motor::Zhalmaz on the original engine),
//    then the added schemes' projections (closures), in turn until neither
//    adds a name; only the lost left sides need it, since adding schemes
//    only grows Z.
// 3. If the decomposition with the schemes kept is still lossy (the chase,
//    hajsza.h; a lossless decomposition stays lossless with more schemes), a
//    scheme holding a key of the relation: a decomposition that preserves
//    the dependencies and holds a key is lossless. The key holds every name
//    on no right side, then each name the closure so far lacks, those on
//    the most left sides first; then each name so added is left out when
//    the others give it. No name of the key can go at the end (a name kept
//    was needed when tried, and the key only shrinks afterwards). With the
//    key in, step 2 runs again (the key's projection may make another added
//    scheme needless), and the key stays: without it the schemes kept are a
//    part of a lossy decomposition, so lossy.
// 4. The result is checked by the same engine (Motor, preservation) and the
//    same chase (Hajsza, lossless join, told the engine's verdict) on the
//    decomposition with the schemes added, before it is returned. When no
//    dependency was lost the engine is not run again: adding schemes only
//    adds projections, so a decomposition that preserved every dependency
//    still does (on an ER model of 100,000 tables the second run was a
//    tenth of the report's time).
//
// This is a small repair, not necessarily the smallest: the fewest schemes
// to add, or the fewest names in them, is a hard problem, and nothing here
// claims it.
//
// Cost. Step 1: one Z per lost left side (the engine's). Step 2: per added
// scheme tried, per lost left side, Z under the original projections and a
// closure per added scheme, repeated while the added schemes add names:
// O(A^2 * L * (Z + |F|)) at worst for A added schemes and L lost left sides.
// Step 3: a chase, and one closure per key name added, O(n * |F|). Step 4:
// one chase on the whole input, and one engine run when a dependency was
// lost. Work counted beyond
// JavitasBeallitas::munka leaves the repair undone (kesz false), never wrong.
#ifndef FDPRESERVE_JAVITAS_H_
#define FDPRESERVE_JAVITAS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decomposition.h"
#include "engine.h"
#include "hajsza.h"
#include "tablo.h"

struct JavitasBeallitas {
  // Names and rules touched by Z and the closures; the default (UINT64_MAX)
  // is 128 per integer of the input (BemenetMeret) plus 2^24, at most 5 * 10^7
  // (a key of a relation of independent parts costs a closure per name).
  std::uint64_t munka = UINT64_MAX;
  HajszaBeallitas hajsza;  // for the chases (answers only) of the repaired decomposition
  MotorBeallitas motor;    // for the engine that checks it
};

// A scheme the repair adds.
struct HozzaadottSema {
  std::vector<std::int32_t> nevek;  // ascending
  // The lost dependencies (of one left side) it was made for; empty for the
  // key scheme.
  std::vector<std::uint32_t> fuggosegek;
  bool kulcs = false;
};

struct Javitas {
  // False when the decomposition already preserves every dependency and is
  // lossless: nothing is added.
  bool kell = false;
  // False when the work limit stopped the repair: hozzaad is then empty.
  bool kesz = false;
  std::vector<HozzaadottSema> hozzaad;
  // What the chase said of the decomposition with the schemes for the lost
  // dependencies alone, when a key scheme was considered: Veszteseges (the key
  // is needed), or Nyitott (it could not decide, and the key was added to be
  // sure: then it may not be needed).
  Osszekapcsolas kulcsNelkul = Osszekapcsolas::Vesztesegmentes;
  // True when the engine found the decomposition with hozzaad preserving (or
  // found f so, when nothing was lost) and the chase found it lossless.
  bool ellenorizve = false;
};

// The repair of `f`, given its engine `m` (after Dont(true); not made with
// csakItelet), its lost dependencies `elveszettek` (every d whose Sorsa is
// Elveszett, each once, as the companion lists them: asking Sorsa of every
// dependency again would cost a scheme look-up per preserved one; one that
// is not lost throws std::invalid_argument) and its chase `h`. A chase that
// could not decide counts as lossy.
Javitas Javit(const Felbontas& f, Motor& m, const std::vector<std::uint32_t>& elveszettek,
              const HajszaEredmeny& h, const JavitasBeallitas& beallitas = {});

// A key of the relation (every name of `f`), as step 3 finds it, ascending;
// nothing when the work limit stops it (work is added to `munka`).
std::optional<std::vector<std::int32_t>> Kulcs(const Felbontas& f, std::uint64_t& munka,
                                               std::uint64_t keret = UINT64_MAX);
// The same, with f's rules `sz` (HajszaSzabalyok::Keszit) made already.
std::optional<std::vector<std::int32_t>> Kulcs(const Felbontas& f, const HajszaSzabalyok& sz,
                                               std::uint64_t& munka, std::uint64_t keret);

// The scheme line (from f's names, which must be kept) that adds scheme
// `nevek` when put into the input, or
// nothing when no line can: a name holding "->" makes its line a dependency
// line, and a line's last name loses a carriage return at its end (the
// names are put in an order that avoids this when one can). A scheme of the
// empty name alone is the line ",".
std::optional<std::string> SemaSor(const Felbontas& f, Szelet<std::int32_t> nevek);

#endif  // FDPRESERVE_JAVITAS_H_
