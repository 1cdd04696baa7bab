// Motor: the preservation test on the indexed input (decomposition.h).
//
// A dependency X->Y is preserved when Y lies in Z, the closure of X under the
// union of the projections of the dependencies onto the schemes. The standard
// test computes Z without building any projection: Z starts as X, and every
// scheme R adds (Z ∩ R)+ ∩ R until Z stops growing. The engine answers that
// question for every dependency of the input at once, sharing work wherever a
// fact found for one dependency holds for the others:
//
// 1. Questions. Equal dependencies are merged, left sides are grouped, and
//    right sides are split into single names: the questions are the pairs
//    (left side X, name b) with b outside X. One Z per left side answers all
//    its names.
// 2. Inside a scheme. X->b is preserved at once when X ∪ {b} lies in one
//    scheme R: it is then in the projection onto R. The schemes that hold X
//    are found from the name of X that the fewest schemes hold.
// 3. Classes. Names that reach each other through one-name left sides and
//    share a scheme are equivalent in the projections (each gives the other
//    inside that scheme); the union of such pairs across schemes makes the
//    classes, and the lower bound below works on classes instead of names, so
//    a ring of a million names is one class, not a million closure steps.
// 4. Lower bound. Every rule known to hold in the projections (the questions
//    settled inside a scheme, those already proven by a chain, and every
//    projection the standard test has computed, learnt as a rule) may be
//    applied to Z directly, without projecting; Z is grown with them first
//    (a watched-literal closure, closure.h), and most chains end there.
//    The Z of the largest class is computed once as a base: a closure that
//    reaches a class known to lead to it takes the whole base in one step
//    instead of deriving it again.
// 5. The standard test, on what the lower bound leaves open: first the
//    projections onto the schemes of the names sought (cheap when one scheme
//    gives the missing name), then the full walk: schemes are queued when Z
//    gains a name inside them that can start a rule, skipped when Z already
//    holds every name of them that a rule can give, and (Z ∩ R)+ ∩ R is
//    cached per scheme and start set; consecutive projections from the same
//    start set resume one closure instead of starting again. A projection's
//    closure stops after `vetitesKeret` names and gives what it found (a part
//    of a projection holds in the projections too): a scheme that holds a
//    name the start set does not give would otherwise cost a closure to the
//    end of everything the start set reaches. Only when the walk runs dry
//    are the schemes projected in part projected whole, and the test ends
//    only when nothing follows from those either. Z is booked per scheme
//    only when the lower bound has run dry, not as each name arrives.
// 6. Order and batches. Left sides are tested sinks first in the graph
//    name -> left side -> right-side name (strongly connected parts together),
//    so that what a left side reaches has mostly been proven already. A left
//    side whose lower bound grows past `keret` classes is set aside, and 64
//    of them get their lower bounds at once, one bit each in a 64-bit word per
//    class; only the names still missing go to the standard test.
// 7. Bases. Once left sides are set aside, classes spread evenly over that
//    order (as many as a memory budget allows) get their lower-bound Z kept as
//    a bitset over classes, made when the tests reach them, so with the rules
//    proven by then. Any closure that reaches such a class holds its Z: a
//    name sought there is answered on the spot, and a closure (or one of the
//    64) stops once it seeks nothing more. A base's own closure takes the
//    bitsets of the bases it reaches instead of walking on, so each covers
//    the stretch up to the next bases. Where every Z spans most of the input
//    (syntheses), a left side's closure then ends at the first base that
//    holds its names instead of walking the whole input.
//
// Cost. Reading and steps 1-3 take O(N log N) for an input of N name
// occurrences, except the scheme look-ups of step 2, which take
// O(sum over left sides of (schemes holding its rarest name) * |X|) and so at
// most O(N^1.5) on inputs built to defeat them. Step 4 costs one closure under
// the known rules per open left side, O(|F|) each and O(|F| / 64) per left
// side in a batch; step 5 adds O(|R| * |F|) per scheme R projected, once per
// distinct start set. Deciding many implied dependencies contains
// reachability questions in a graph, for which no linear method is known, so
// the whole test is O(N + L * |F|) for L open left sides when the lower
// bound settles them, and O(N + L * S * |F|) in the worst case (S schemes).
// The bases cost at most 64 passes over the class rules plus 16 passes over
// their own words (then no more are made), and memory of one 64-bit word per
// integer of the input's sets (at least 512 KiB).
// The shape that still costs most is left sides of many names over few
// names, where each closure looks over every rule waiting on a name of Z;
// after it, syntheses of random dependency sets checked against derived
// dependencies, whose bases take tens of passes over the rules
// (docs/performance.md measures them).
#ifndef FDPRESERVE_ENGINE_H_
#define FDPRESERVE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "adjacency.h"
#include "blocks.h"
#include "closure.h"
#include "decomposition.h"
#include "epoch.h"
#include "interner.h"

// The engine's limits, as options so that tests can turn them down.
struct MotorBeallitas {
  // Integers the projection cache may hold before it is emptied, and the
  // rules learnt from projections; bounds their memory on inputs with
  // countless distinct projections. 0: twice what the input's sets hold, and
  // at least 2^20, so that memory stays proportional to the input.
  std::size_t vetuletTar = 0;
  // The last epoch of every marker before its marks are cleared (epoch.h);
  // tests make it small so that the clearing happens often.
  std::uint32_t utolsoKor = UINT32_MAX;
  // A class of at least this many names gets its Z computed once as the base
  // of the lower bound (below that, the closures it spares are short).
  std::size_t alapMin = 64;
  // A left side whose lower bound reaches more classes than this is set
  // aside and tested with 63 others at once, bit-parallel (0: never).
  std::size_t keret = 64;
  // How many names of schemes one test may look over while it projects
  // straight onto the schemes of the names it seeks, before it keeps the
  // books of Z for the whole standard test.
  std::size_t celzottKeret = 4096;
  // 64-bit words the bases of the bit-parallel pass may take (0: as many as
  // the integers the input's sets hold, and at least 2^16), and how many classes
  // an input needs before it gets bases at all.
  std::size_t bazisTar = 0;
  std::size_t bazisMin = 256;
  // Names a projection's closure may derive before it gives what it has
  // found so far (0: no limit). The rest is derived only when a test would
  // otherwise end without the names it seeks.
  std::size_t vetitesKeret = 1024;
  // Only the verdict will be asked (Dont): what Sorsa and Levezetes need per
  // dependency and question is not kept, and they throw std::logic_error.
  bool csakItelet = false;
};

// What the test found for a dependency.
enum class Sors : std::uint8_t {
  Nyitott,     // not decided (yet)
  Trivialis,   // its right side lies within its left side
  Semaban,     // all its names lie in one scheme
  Levezetett,  // preserved, but only through two or more schemes
  Elveszett,   // not preserved
};

// One step of a derivation: inside scheme `sema`, the names `ebbol`, which
// the left side holds or earlier steps gave, give the names `ad`.
struct Lepes {
  std::uint32_t sema;
  std::vector<std::int32_t> ebbol;
  std::vector<std::int32_t> ad;
};

class Motor {
 public:
  // The felbontas must outlive the Motor.
  explicit Motor(const Felbontas& felbontas, MotorBeallitas beallitas = {});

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

 private:
  // Left sides grouped, and their questions: group g's left side gives the
  // names szabalyok.jobb[g]; a question is identified by its position there.
  //
  // Names are also grouped into classes of names known to be equivalent in
  // the projections, each giving the other: two names of one scheme that
  // reach each other through dependencies with one-name left sides (one
  // strongly connected part of that graph) give each other inside the
  // scheme, and equivalence carries across schemes. Every Z that holds one
  // name of a class holds all of it, so the lower bound runs on classes: a
  // ring of two-name schemes is one class, and a question round it is
  // answered at once instead of by a walk round the ring.
  struct Kerdesek {
    std::vector<std::uint32_t> fuggCsoportja;  // dependency -> group (empty: csakItelet)
    Szabalyok szabalyok;                       // over names
    std::vector<std::uint32_t> osztaly;        // name -> class
    Szomszedsag<std::int32_t> osztalyTagjai;   // class -> names
    Szabalyok osztalySzabalyok;                // the same rules over classes, same positions
  };
  static Kerdesek Kerdez(const Felbontas& f);
  static void Osztalyoz(const Felbontas& f, Kerdesek& k);

  // Where a name of Z came from, besides a rule position (>= 0) or a
  // projection (-1, -2, ...).
  static constexpr std::int64_t kBalbol = INT64_MIN;  // the left side

  // A scheme holding every name of `w` (sorted), or -1.
  std::int64_t Tarto(Szelet<std::int32_t> w) const;
  // Settles the questions that lie inside a scheme.
  void Tartalmazas();
  // Makes the closures and the standard test's state, once.
  void Felkeszul();
  // Makes the base of the lower bound, when a class is large enough.
  void Alapoz();
  // The groups in the order Dont tests them (and osztalyResze_).
  std::vector<std::uint32_t> Sorrend();
  // What a test of a group came to.
  enum Kimenet { kMegorzott, kElveszett, kHalasztott };
  // Decides the open questions of group g; with `keret` (> 0) it sets the
  // group aside when its lower bound grows past that many classes.
  Kimenet Teszt(std::uint32_t g, std::size_t keret);
  // Makes the bit-parallel pass's state, once.
  void KotegKeszit();
  // The bit-parallel pass: up to 64 closures over classes under the rules
  // the lower bound may use, one bit each. `kezd(tesz)` puts in the start
  // classes with tesz(class, bits); `uj(c, bits)` is told of the bits each
  // class gains; `kifejt(c)` says whether c's rules are followed when it is
  // taken from the queue (it may take bits off c's mask first). A closure
  // whose bit leaves `aktiv` stops; the pass ends when none is left.
  template <typename Kezd, typename Uj, typename Kifejt>
  void Atfut(std::uint64_t& aktiv, Kezd kezd, Uj uj, Kifejt kifejt);
  // Checking a base against a closure's questions costs one look per
  // question: not done for left sides that seek more than this.
  static constexpr std::size_t kBazisKerdes = 256;
  // Makes the bases (below) of the classes of parts numbered below `resz`
  // that are not made yet, while the work allowed for them lasts.
  void Bazisoz(std::uint32_t resz);
  // True when base i's Z holds class c.
  bool BazisBenne(std::int32_t i, std::size_t c) const {
    return (bazisZ_[static_cast<std::size_t>(i) * bazisSzo_ + c / 64] >> (c % 64) & 1) != 0;
  }
  // The lower bounds of the groups set aside, 64 at a time, in one pass of
  // 64-bit masks over the rules; the questions they leave open get the full
  // test. False when one is lost.
  bool Kotegel();
  // The standard test from the names `kezdo` (sorted), until every name of
  // `cel` is in Z (true) or nothing more follows (false); with `cel` empty it
  // runs to the end. The lower bound runs on `also`, which closes over
  // classes (osztalyos) or over single names, with the rules for which
  // `szabaly(poz)` holds. `naplo(v, eredet)` is told where each class or name
  // v of Z came from: the position of the rule that gave it (eredet >= 0), or
  // a projection, numbered -1, -2, ... in order, whose scheme and start set
  // `vetites(s, t)` was told first.
  // With `keret` > 0 it gives up (and sets tullepve_) once the lower bound
  // passes that many classes.
  template <typename Szabaly, typename Naplo, typename Vetites>
  bool Zteszt(Lezaro& also, bool osztalyos, Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel,
              Szabaly szabaly, Naplo naplo, Vetites vetites, std::size_t keret = 0);
  // A projection is a rule that holds in the projections: t gives `ad`. It
  // joins the lower bound's rules (over classes), so that later tests follow
  // it without projecting again.
  void Tanul(const std::vector<std::int32_t>& t, Szelet<std::int32_t> ad);
  // Whether the lower bound may use the right-side entry at `poz`: a question
  // settled as preserved, or a rule learnt from a projection.
  bool Hasznalhato(std::size_t poz) const {
    return poz >= sors_.size() || sors_[poz] == Sors::Semaban || sors_[poz] == Sors::Levezetett;
  }
  // (t)+ ∩ R_s minus t, for t sorted, made of names of s on some left side;
  // with `teljesen` false, possibly only part of it (vetHianyos_ then says
  // so): the closure stops after `vetitesKeret` names.
  Szelet<std::int32_t> Vetit(std::uint32_t s, const std::vector<std::int32_t>& t, bool teljesen);
  bool SemabanVan(std::uint32_t s, std::int32_t a) const;

  const Felbontas& f_;
  MotorBeallitas beallitas_;
  std::size_t n_;  // names
  Kerdesek k_;
  std::vector<Sors> sors_;           // per question
  std::vector<std::uint32_t> tanu_;  // per question inside a scheme: the scheme (empty: csakItelet)
  Szomszedsag<std::uint32_t> nevSemai_;    // name -> schemes holding it
  std::vector<bool> balon_;                // the name is on a left side that gives something
  std::vector<bool> jobbon_;               // the name is asked by some question
  std::vector<std::uint32_t> semaJobbDb_;  // per scheme: its names that some question asks
  bool tartalmazasKesz_ = false;

  // The closures: `also_` over classes under the rules known to hold in the
  // projections (the lower bound), `teljes_` over names under every
  // dependency (the projections themselves); `nevAlso_` is the lower bound
  // over single names, which derivations need (made when first asked).
  // Made with the standard test's state when a test first needs them: an
  // input whose dependencies all lie inside schemes never pays for them.
  std::unique_ptr<Lezaro> also_;
  std::unique_ptr<Lezaro> teljes_;
  std::unique_ptr<Lezaro> nevAlso_;
  std::vector<std::int64_t> eredet_;  // per name of a derivation's Z: where it came from
  Jelolo kell_;                       // names a derivation needs
  // The base of the lower bound: Z of the largest class, computed once, which
  // every Z reaching that class holds whole (closure.h, Lezaro::Alap).
  std::vector<bool> alapOsztaly_;  // per class: in the base
  std::vector<bool> alapKivalto_;  // per class: reaches the largest class by known rules
  // ...and for the projections: the closure of the largest class under every
  // dependency, brought in by every name that reaches that class.
  std::vector<bool> alapNev_;
  std::vector<bool> alapNevKivalto_;
  std::vector<std::int32_t> teljesKezdo_;  // the start set teljes_ holds the closure of
  bool teljesKezdett_ = false;

  // Standard-test state, per scheme, reset lazily by epoch.
  Jelolo cel_;          // classes or names still sought
  Jelolo semaErintve_;  // the scheme has state in this test
  Jelolo sorban_;       // the scheme waits in the queue
  // Z ∩ R for the schemes a test touches: its names on some left side, as
  // one linked list per scheme in a flat array emptied for each test, and
  // how many of its names some question asks.
  struct Szem {
    std::int32_t nev;
    std::uint32_t kovetkezo;  // the next entry of the same scheme + 1; 0 at the end
  };
  Darabos<Szem> zLanc_;                 // in blocks: the largest Z is often the run's peak
  std::vector<std::uint32_t> zUtolso_;  // scheme -> its last entry + 1 (0: none yet)
  std::vector<std::uint32_t> zElso_;    // scheme -> its first entry + 1
  std::vector<std::uint32_t> zJobbDb_;
  std::vector<std::uint32_t> erintett_;  // the schemes the test has met
  std::vector<std::uint32_t> varo_;      // the queue of schemes
  std::vector<std::int32_t> t_;          // a start set being projected
  // Per scheme the test has met: its projection from Z gave only part of
  // what it holds (kHianyos), or it is to be projected whole when it comes
  // up again (kTeljesKell). Made when a projection first stops early: most
  // inputs never need it.
  static constexpr std::uint8_t kHianyos = 1;
  static constexpr std::uint8_t kTeljesKell = 2;
  std::vector<std::uint8_t> semaAllapot_;
  std::vector<std::uint32_t> hianyosak_;   // schemes marked kHianyos, and some no longer
  std::vector<std::int32_t> konyvelendo_;  // nodes of Z not booked per scheme yet
  std::vector<std::uint32_t> jeloltek_;

  bool tullepve_ = false;

  // The groups set aside, and the bit-parallel pass's state.
  std::vector<std::uint32_t> felrerakott_;
  bool kotegKesz_ = false;                        // the state below is made
  Szomszedsag<std::uint32_t> osztalyCsoportjai_;  // class -> groups whose left side holds it
  std::vector<std::uint64_t> kotegMaszk_;         // per class: which of the 64 closures hold it
  Jelolo kotegMaszkJel_;
  std::vector<std::uint64_t> kotegTuz_;  // per group: in which closures it fired
  Jelolo kotegTuzJel_;
  Jelolo kotegSorban_;
  // Rules learnt after osztalyCsoportjai_ was made: per class a list.
  static constexpr std::uint32_t kNincsKesoi = ~std::uint32_t{0};
  struct Kesoi {
    std::uint32_t csoport;
    std::uint32_t kovetkezo;  // the next entry of the same class, or kNincsKesoi
  };
  std::vector<Kesoi> kesoi_;
  std::vector<std::uint32_t> kesoiElso_;     // per class: its first entry
  std::size_t kotegCsoportDb_ = 0;           // groups in the lists so far
  std::vector<std::uint32_t> osztalyResze_;  // per class: its strongly connected part
  std::vector<std::uint32_t> csoportResze_;  // per group of the input: the same

  // Bases: classes spread over the order of the parts, sinks first, whose
  // lower-bound Z is kept as a bitset over classes. Any Z that reaches such a
  // class holds its whole Z, so a question whose name is in it is answered
  // there, and a closure (or 64 of them) stops once nothing is sought. A base
  // is made when the tests reach its part, so that its Z has the rules proven
  // by then: 64 at a time, bit-parallel, and a base's closure does not go on
  // through a base made before (it takes that base's bitset instead), so
  // each closure covers the stretch up to the next bases. The bitsets are a
  // lower bound of Z (a base's closure misses what a rule with names on both
  // sides of a base would give), which is all that answering needs.
  std::vector<std::int32_t> bazisa_;       // per class: its base, or -1
  std::vector<std::int32_t> bazisJelolt_;  // the classes chosen, sinks first
  std::size_t bazisKesz_ = 0;              // the chosen classes dealt with so far
  bool bazisValasztva_ = false;
  std::vector<std::uint64_t> bazisZ_;  // base i's Z: words [i * bazisSzo_, (i + 1) * bazisSzo_)
  std::size_t bazisSzo_ = 0;
  std::size_t bazisMunka_ = 0;  // steps left for making bases
  // The bit-parallel pass's questions: per class, which of the 64 closures
  // still seek it; per closure, the classes it seeks.
  std::vector<std::uint64_t> kotegCel_;
  Jelolo kotegCelJel_;
  std::vector<std::int32_t> kotegCelok_[64];

  // Projection cache: key (scheme, start set) -> the names it gives, whole
  // or the part a limited closure found.
  struct VetHely {
    std::uint32_t eleje;
    std::uint32_t db;  // the top bit: whole (kesz)
  };
  static constexpr std::uint32_t kKesz = std::uint32_t{1} << 31;
  Sorozattar vetKulcs_;
  std::vector<std::int32_t> vetTar_;
  std::vector<VetHely> vetHely_;
  bool vetHianyos_ = false;  // the last Vetit gave only part of the projection
  std::vector<std::int32_t> kulcs_;
  std::vector<std::int32_t> talalt_;
  std::vector<std::int32_t> bal_, jobb_;  // a rule being learnt
  std::size_t tanult_ = 0;                // integers held by the rules learnt
};

#endif  // FDPRESERVE_ENGINE_H_
