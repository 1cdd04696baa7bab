// Zteszt: the standard test from one start set, with the lower bound before
// it (steps 4 and 5 of engine.h).
//
// Z starts as the start set X, and every scheme R adds (Z ∩ R)+ ∩ R until Z
// stops growing; X->b is preserved exactly when b ends in Z. Projections are
// costly, so Z is first grown with the rules known to hold in the
// projections (the lower bound): the questions settled so far and every
// projection computed before, learnt as a rule (Tanul). Most tests end
// there. What the lower bound leaves open gets the standard test itself:
// first the projections onto the schemes of the names sought (cheap when one
// scheme gives the missing name), then the full walk: schemes are queued
// when Z gains a name inside them that can start a rule, skipped when Z
// already holds every name of them that a question asks, and projected
// (projection.h, which may give only part of a projection); only when the
// walk runs dry are the schemes projected in part projected whole, and the
// test ends only when nothing follows from those either. Z is booked per
// scheme only once the lower bound has run dry, not as each name arrives.
//
// The lower bound runs over classes (questions.h), with two short cuts: the
// base, the Z of the largest class computed once (Alapoz), which a closure
// that reaches a class known to lead to it takes whole (closure.h,
// Lezaro::Alap); and the stations of the bit-parallel pass (bitparallel.h),
// whose Z answers the names sought in it when a closure reaches one.
// Where the parts are known (Rangsor, only the verdict kept), every test
// from one class keeps what its closure reached (reached.h, Elertek: a few
// ranges of positions per class, with the base's and every station's
// ranges when they came in), and a later closure that reaches that class
// finds the names sought there on the spot: a closure is monotone, so
// what a class's own closure reached is in every Z that holds the class.
// Tested sinks first, a class's ranges take in those of the class after
// it, so a synthesis's closures end about one class in.
// Derivations run the same test over single names instead, with only the
// rules that lie inside one scheme and a log of where each name came from.
//
// Cost: one closure under the known rules, O(|F|) (closure.h), and for each
// scheme R projected O(|R| * |F|), once per distinct start set (the cache);
// O(N + S * |F|) in the worst case for S schemes and N name occurrences.
// Keeping what a test from one class reached costs O(m log m) for the m
// classes it reached (and the ranges they bring), a look per class reached
// O(k) per name sought (k = kElertTartomany ranges), and each station's
// ranges O(C / 64 + its runs) once; memory 13 bytes per class (and 4 in
// the stations' positions) and 8 per range, the ranges at most a quarter of
// the integers the input's sets hold (at least 2^16).
#ifndef FDPRESERVE_STANDARD_H_
#define FDPRESERVE_STANDARD_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "adjacency.h"
#include "bitparallel.h"
#include "blocks.h"
#include "closure.h"
#include "decomposition.h"
#include "epoch.h"
#include "projection.h"
#include "questions.h"
#include "reached.h"
#include "settings.h"

// Where each name of a derivation's Z came from: a rule position (>= 0), a
// projection (-1, -2, ... in order), or the left side (kBalbol); and each
// projection's scheme and start set.
struct Naplo {
  static constexpr std::int64_t kBalbol = INT64_MIN;
  std::vector<std::int64_t> eredet;  // per name; only the names of the last run count
  std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> vetitesek;
};

class Zteszt {
 public:
  // The test on the felbontas with the questions and classes `k`, whose
  // rules over classes it extends with what it learns, the map `terkep` and
  // the fates `sors`; all must outlive it.
  Zteszt(const Felbontas& felbontas, Kerdesek& k, const Sematerkep& terkep,
         const std::vector<Sors>& sors, const MotorBeallitas& beallitas);

  // The test from the names `kezdo` (sorted), until every name of `cel` is in
  // Z (true) or nothing more follows (false); with `cel` empty it runs to the
  // end. With `kuszob` > 0 it gives up (false, and Tullepve) once the lower
  // bound passes that many classes.
  bool Osztalyokon(Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel, std::size_t kuszob = 0);
  // The same over single names, in `also` (a closure over the felbontas's
  // rules over names), with only the rules that lie inside a scheme as its
  // lower bound, writing into `naplo` where each name came from (naplo.eredet
  // must have a place per name).
  bool Neveken(Lezaro& also, Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel, Naplo& naplo);
  // The last run gave up at its kuszob.
  bool Tullepve() const { return tullepve_; }
  // After Osztalyokon: class c is in Z, or was found in the base or a
  // station (it is then no longer sought).
  bool Talalt(std::size_t c) const {
    return osztalyAlso_.Benne(static_cast<std::int32_t>(c)) || !keresett_.Benne(c);
  }
  // After Osztalyokon: class c is in the lower bound's closure as far as it
  // went (the base included).
  bool Alsoban(std::int32_t c) const { return osztalyAlso_.Benne(c); }
  // After Osztalyokon with an empty cel: the names of Z, ascending.
  std::vector<std::int32_t> ZNevei() const;

  // Makes the base: Z of class `osztaly`, which every closure that reaches a
  // class known to lead to it takes whole from now on; also the base of the
  // projections' closures. Once, before the tests.
  void Alapoz(std::size_t osztaly);
  // After Osztalyokon from the classes `balOsztalyai`: when Z holds the base
  // and they are one class, a closure that reaches that class takes the
  // base whole from now on.
  void AlapotJegyez(Szelet<std::int32_t> balOsztalyai);
  // The parts of the classes, numbered sinks first (questions.h, Reszek;
  // filled by the time of the first test over classes, and outliving the
  // Zteszt): from then on the closures of the tests over classes and of
  // their projections wake no class (or name) ranked below every one they
  // seek (closure.h, Lezaro::Vag). What the tests decide stays the same;
  // the parts a projection stopped at vetitesLepes gives, and so the
  // chains of a derivation that reads them, may not.
  void Rangsor(const Reszek* reszek) { reszek_ = reszek; }
  // From now on the lower bound's closures over classes walk the tree of
  // left sides (closure.h, Lezaro::Fa): the same closures, their groups
  // fired in another order, so what a run stopped midway holds may differ
  // (the tests decide the same): only where no derivation will be asked.
  void Fakent() { osztalyAlso_.Fa(); }
  // The stations whose Z answers the names sought in them (null: none).
  void Allomasokkal(const Kotegelo* allomasok) { allomasok_ = allomasok; }

 private:
  // The test itself, with `also` as the lower bound's closure.
  bool Menet(Lezaro& also, bool osztalyos, Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel,
             std::size_t kuszob, Naplo* naplo);
  // The lower bound's node of name a: its class, or the name.
  std::int32_t Csucs(std::int32_t a) const {
    return osztalyos_ ? static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(a)]) : a;
  }
  // Cuts the lower bound's closure over classes to what may lead to a class
  // sought (closure.h, Lezaro::Vag), when the parts are known.
  void Vag();
  // The ranks of the cut, from the parts, once: O(|F|).
  void Rangsoroz();
  // After a run from `kezdo` over classes: when they are one class, it
  // keeps what the run reached (Elertek::Ment).
  void Megjegyez(Szelet<std::int32_t> kezdo);
  // Runs the lower bound; true when it stopped: every name found, or past
  // the kuszob (tullepve_).
  bool AlsoFut();
  // Told of every node entering Z; true once nothing is sought any more.
  bool Belep(std::int32_t v, std::int64_t eredet);
  // The base came in whole: the names sought in it are found, and the
  // schemes already met are looked over again. True once nothing is sought.
  bool AlapBejott();
  // Adds name x to the list of Z ∩ R_s.
  void Lancba(std::uint32_t s, std::int32_t x);
  // Books the names of scheme s that are in Z only through the base (they
  // never enter Z one by one, so KonyvelNev never sees them).
  void AlapResz(std::uint32_t s);
  // Books name x of Z in every scheme that holds it, and queues the schemes
  // a projection from it might give more from.
  void KonyvelNev(std::int32_t x);
  void Konyvel(std::int32_t v);  // every name of node v
  void Utolkonyvel();            // the nodes that entered since the last booking
  // Adds what projection `ad` of scheme s (from t_) gives; sets `adott` when
  // it gave a node. True once nothing is sought any more.
  bool Hozzavesz(std::uint32_t s, Szelet<std::int32_t> ad, bool& adott);
  // The projections onto the schemes of the names sought, from what Z holds.
  bool Celzott(bool& adott);
  // The queued schemes, until one gives something.
  bool Sorbol(bool& adott);
  // Queues the schemes projected only in part, to be projected whole; false
  // when there are none.
  bool Teljesit();
  // A projection is a rule that holds in the projections: t gives `ad`. It
  // joins the lower bound's rules (over classes), so that later tests follow
  // it without projecting again; only while the rules learnt hold fewer
  // than vetuletTar integers.
  void Tanul(const std::vector<std::int32_t>& t, Szelet<std::int32_t> ad);

  const Felbontas& f_;
  Kerdesek& k_;
  const Sematerkep& terkep_;
  const std::vector<Sors>& sors_;
  const MotorBeallitas& beallitas_;
  const Kotegelo* allomasok_ = nullptr;
  Vetito vetito_;
  // The lower bound over classes, under the rules known to hold in the
  // projections, and its base: Z of the largest class.
  Lezaro osztalyAlso_;
  std::vector<bool> alapOsztaly_;   // per class: in the base
  std::vector<bool> alapKivalto_;   // per class: reaches the largest class by known rules
  const Reszek* reszek_ = nullptr;  // the parts (Rangsor)
  // Per class the lowest part it reaches, and per name its class's part and
  // that lowest part.
  std::vector<std::uint32_t> osztalyAlja_, nevRang_, nevAlja_;
  // Per class, what its closure reached when it was tested alone (made
  // with the ranks), and the base's longest ranges there (once both are).
  Elertek elertek_;
  static constexpr std::size_t kElertTartomany = 4;  // ranges per class
  std::vector<Elertek::Tartomany> alapTartomanyai_;
  // Per station, its Z's longest ranges (empty: not looked at yet).
  std::vector<std::vector<Elertek::Tartomany>> allomasTartomanyai_;
  std::vector<Elertek::Tartomany> tobbi_;  // the ranges a run holds beside its own
  std::vector<std::int32_t> bal_, jobb_;   // a rule being learnt
  std::size_t tanult_ = 0;                 // integers held by the rules learnt

  // State per scheme, reset lazily by epoch.
  Jelolo keresett_;     // nodes still sought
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

  // The run under way.
  Lezaro* also_ = nullptr;  // its lower bound's closure
  bool osztalyos_ = true;   // over classes, or over names
  Szelet<std::int32_t> cel_;
  Naplo* naplo_ = nullptr;
  std::size_t kuszob_ = 0;
  std::size_t hiany_ = 0;       // nodes still sought
  bool vegig_ = false;          // nothing sought: to the end
  bool konyvel_ = false;        // the lower bound ran dry: Z is booked per scheme
  bool alapKezelve_ = false;    // the base came in, and what it brought is accounted for
  std::int64_t aktualis_ = -1;  // the scheme whose projection is being added
  std::int64_t vetitesSzama_ = 0;
  std::size_t fej_ = 0;      // the queue's head
  std::size_t elert_ = 0;    // nodes the lower bound reached
  std::size_t celzott_ = 0;  // names of schemes looked over by the targeted projections
  bool tullepve_ = false;
};

#endif  // FDPRESERVE_STANDARD_H_
