// Motor: the preservation test on the indexed input (decomposition.h).
//
// A dependency X->Y is preserved when Y lies in Z, the closure of X under the
// union of the projections of the dependencies onto the schemes. The standard
// test computes Z without building any projection: Z starts as X, and every
// scheme R adds (Z ∩ R)+ ∩ R until Z stops growing. The engine answers that
// question for every dependency of the input at once, sharing work wherever a
// fact found for one dependency holds for the others. Motor keeps the order
// of the test; each mechanism is a room of its own:
//
// 1. Questions (questions.h). Equal dependencies are merged, left sides are
//    grouped, and right sides are split into single names: the questions
//    are the pairs (left side X, name b) with b outside X. One Z per left
//    side answers all its names.
// 2. Inside a scheme (containment.h). X->b is preserved at once when
//    X ∪ {b} lies in one scheme R: it is then in the projection onto R.
// 3. Classes (questions.h). Names that reach each other through one-name
//    left sides and share a scheme are equivalent in the projections; the
//    lower bound below works on classes instead of names, so a ring of a
//    million names is one class, not a million closure steps.
// 3a. Reach (reachability.h). The one-class rules settled inside a scheme
//    hold from the start; a question whose name a class of its left side
//    reaches along them is proven before any closure: by a search from both
//    ends (an ER model's key and a column some foreign keys away), or, once
//    those searches seldom meet, by a few ranges of numbers per class (a
//    chain of clusters). Only where the verdict alone is kept.
// 4. Lower bound (standard.h). Every rule known to hold in the projections
//    (the questions settled inside a scheme, those already proven by a
//    chain, and every projection the standard test has computed, learnt as
//    a rule) may be applied to Z directly, without projecting; Z is grown
//    with them first (a watched-literal closure, closure.h), and most chains
//    end there. The Z of the largest class is computed once as the base: a
//    closure that reaches a class known to lead to it takes the whole base
//    in one step instead of deriving it again.
// 5. The standard test (standard.h), on what the lower bound leaves open,
//    with the projections cached per scheme and start set (projection.h).
// 6. Order and batches (questions.h, bitparallel.h). Left sides are tested
//    sinks first in the graph name -> left side -> right-side name (strongly
//    connected parts together), so that what a left side reaches has mostly
//    been proven already. A left side whose lower bound grows past
//    `felretevesKuszob` classes is first met from the far end: each name it
//    still seeks is looked back from along the one-class rules (its
//    forerunners, bitparallel.h), and one that the closure already holds
//    answers it (an ER model's key and a column some foreign keys away). The
//    rest is set aside, and 64 of them get their lower bounds at once, one
//    bit each in a 64-bit word per class; only the names still missing go to
//    the standard test.
// 7. Stations (bitparallel.h). Once left sides are set aside, classes spread
//    evenly over that order get their lower-bound Z kept as a bitset over
//    classes, made when the tests reach them; a closure (or one of the 64)
//    that reaches one holds its Z, and stops once it seeks nothing more.
//    They pay only where closures overlap: once the passes show that they
//    do not (few bits gained per class taken, `allomasAtfedes`; an ER
//    model's keys), no more are made, and a pass takes its classes nearest
//    first instead of by parts.
// 8. Derivations (derivation.h), for the companion: the steps of one scheme
//    each by which a left side gives a right side.
//
// Motor passes through its stages in order: the questions, classes and
// scheme map are made with it; the first Dont, Z or Levezetes settles the
// questions inside a scheme (and only a first Dont makes the base); the
// standard test, the bit-parallel pass and the derivations are rooms made
// when a test first needs them, so an input whose dependencies all lie inside
// schemes never pays for them.
//
// Cost. Reading and steps 1-3 take O(N log N) for an input of N name
// occurrences, except the scheme look-ups of step 2, which take
// O((|X| + |Y|) * min(m, S/64)) per group X->Y, m the schemes holding X's
// rarest name and S the schemes, so O(N * S / 64) on inputs built to
// defeat them (containment.h). Step 4 costs one closure under
// the known rules per open left side, O(|F|) each and O(|F| / 64) per left
// side in a batch (O(|F|) in a batch taken first in first out, where the
// closures do not overlap); step 5 adds O(|R| * |F|) per scheme R projected, once per
// distinct start set. Deciding many implied dependencies contains
// reachability questions in a graph, for which no linear method is known, so
// the whole test is O(N + L * |F|) for L open left sides when the lower
// bound settles them, and O(N + L * S * |F|) in the worst case (S schemes).
// The stations cost at most 64 passes over the class rules plus 16 passes
// over their own words (then no more are made), and memory of one 64-bit
// word per integer of the input's sets (at least 512 KiB).
// The cost that remains (docs/performance.md, *The engine at a million,
// second* and *third pass*): the batches of step 4 stop at forerunners and
// stations, a left side that gives up is first met from the far end, and
// where the closures of the passes do not overlap no stations are made and
// a pass takes its classes nearest first, so a warehouse's grains and an ER
// model's keys no longer walk every level between a left side and what it
// seeks (1m-dependency warehouse under 5 s of CPU; 300k ER tables, 1.3
// million dependencies, 4.3 to 5.6 s, growth about 1.1 per x3 of bytes,
// half of it the echo). The index of step 3a answers all
// but a few hundred of an ER model's 178,000 open left sides before any
// closure, in at most 256 edges each (eleresLepes), and costs O(C + E) to
// make (C classes, E one-class rules inside schemes; not made when E < C/8)
// plus O(E log E) for the ranges. The worst cases stay those
// above: the check inside one scheme is O(N * S / 64) on many schemes over
// few names (sixes); left sides of many names over few names (wide), whose
// closures walk a tree of the left sides by shared prefixes where only the
// verdict is kept (closure.h, Lezaro::Fa: growth about 1.1 per x3 from 100k
// to 300k dependencies, though the children looked at per closure still
// grow about x1.9 per x3), and otherwise look over every rule waiting on a
// name of Z, so the work is O(L * |F|) either way; syntheses checked against derived
// dependencies (growth about 1.1 to 1.2 per x3 of bytes), whose left sides
// reach the names they seek only through rules of several classes or rules
// proven on the way, which no index of one-class rules shows: each closure
// would walk the clusters between, O(L * |F|) in all; what each class's own
// test reached, kept as a few ranges (reached.h), answers them about one
// class in, so the lower bound's closures grow with the input (x2.95 per
// x3 step, docs/performance.md, *Synthesis, what each class reached*),
// though the worst case stays O(L * |F|); and an input where
// no lower bound helps costs the standard test, O(N + L * S * |F|). A
// quarter to a half of a large run is the echo's one write per line.
#ifndef FDPRESERVE_ENGINE_H_
#define FDPRESERVE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "adjacency.h"
#include "bitparallel.h"
#include "decomposition.h"
#include "derivation.h"
#include "questions.h"
#include "reachability.h"
#include "settings.h"
#include "standard.h"

class Motor {
 public:
  // The felbontas must outlive the Motor. Every set of the felbontas must
  // hold a name (std::invalid_argument), as every set the reader gives does.
  explicit Motor(const Felbontas& felbontas, MotorBeallitas beallitas = {});
  // Its rooms refer to its members.
  Motor(const Motor&) = delete;
  Motor& operator=(const Motor&) = delete;

  // True when every dependency is preserved. With `mind` false it stops at the
  // first lost one (the verdict needs no more); with true it decides every
  // dependency, for Sorsa and the explanations below.
  bool Dont(bool mind);

  // After Dont(true): what became of dependency d of the felbontas.
  Sors Sorsa(std::uint32_t d) const;
  // Z for dependency d: the names its left side gives through the schemes,
  // ascending by number.
  std::vector<std::int32_t> Z(std::uint32_t d);
  // Z for any set of names `x` (sorted), as if it were a left side.
  std::vector<std::int32_t> Zhalmaz(Szelet<std::int32_t> x);
  // For a preserved dependency d: steps that derive every name of its right
  // side outside its left side, in the order the test found them; each
  // step's names follow inside its scheme from the left side and the names of
  // the steps before it. Empty when the right side lies within the left side.
  std::vector<Lepes> Levezetes(std::uint32_t d);
  // The same steps, written into `ki` (emptied first), which the caller keeps
  // from one derivation to the next: no allocation per step.
  void Levezetes(std::uint32_t d, Lepessor& ki);

 private:
  // What a test of a group came to.
  enum Kimenet { kMegorzott, kElveszett, kHalasztott };
  // The stages before the rooms below.
  enum class Szakasz : std::uint8_t {
    kKerdezett,     // questions, classes and scheme map made
    kTartalmazott,  // the questions inside a scheme settled
  };

  // Settles the questions inside a scheme, once (the stage's step).
  void Tartalmaz();
  // Makes the base of the lower bound, when a class is large enough.
  void Alapoz();
  // Indexes what each class reaches along the one-class rules inside
  // schemes (fixed once Tartalmaz has run). Made by Elerheto.
  void Eleresez();
  // True when the index shows class t reached from a class of `bal`, by its
  // ranges or by a short search; the search is given up once it answers
  // fewer than a quarter of the questions it is asked. Always false unless
  // only the verdict is kept (csakItelet).
  bool Elerheto(Szelet<std::int32_t> bal, std::int32_t t);
  // The index is made and its searches still answer (or have not been
  // tried 1024 times yet).
  bool Keresos() const {
    return eleres_.Meret() > 0 && (keresve_ < 1024 || 4 * talalva_ >= keresve_);
  }
  // Decides the open questions of group g; with `kuszob` (> 0) it sets the
  // group aside when its lower bound grows past that many classes.
  Kimenet Teszt(std::uint32_t g, std::size_t kuszob);
  // Group g's closure gave up past its limit: the names it seeks that a
  // forerunner in what the closure reached gives are preserved (the chain met
  // from both ends). kHalasztott when some stay open, to be set aside.
  Kimenet Szembol(std::uint32_t g);
  // The groups set aside: their lower bounds in one bit-parallel pass, then
  // the standard test on what it leaves open. False when one is lost.
  bool Kotegel();
  // The rooms, made when first needed.
  Zteszt& Standard();
  Kotegelo& Bitparhuzamos();

  const Felbontas& f_;
  MotorBeallitas beallitas_;
  Kerdesek k_;
  std::vector<Sors> sors_;           // per question
  std::vector<std::uint32_t> tanu_;  // per question inside a scheme: the scheme (empty: csakItelet)
  Sematerkep terkep_;
  Szakasz szakasz_ = Szakasz::kKerdezett;
  Reszek reszek_;                           // of the order of the last Dont
  Elerhetoseg eleres_;                      // over classes (Eleresez); empty: none
  bool eleresezve_ = false;                 // Eleresez has run
  std::size_t keresve_ = 0, talalva_ = 0;   // its searches, and those that answered
  std::vector<std::uint32_t> felrerakott_;  // the groups set aside, at most 64
  std::unique_ptr<Zteszt> zteszt_;
  // The lower bound's closures walk the tree of left sides (Zteszt::Fakent):
  // set once the base is made, where only the verdict is kept.
  bool fakent_ = false;
  std::unique_ptr<Kotegelo> kotegelo_;
  std::unique_ptr<Levezeto> levezeto_;
};

#endif  // FDPRESERVE_ENGINE_H_
