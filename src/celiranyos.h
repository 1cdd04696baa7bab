// Goal-directed derivations: the steps by which a left side X gives the names
// sought through the rules that lie inside one scheme alone, found without
// walking what X gives besides.
//
// A derivation from X (derivation.h) runs the standard test's lower bound
// forwards from X until every name sought is in Z; where the rules fan out
// from X (a warehouse's keys give every column of their facts before the one
// sought comes up) it walks thousands of names to keep a handful of steps.
// Here the rules that could take part are found backwards from the names
// sought, a level at a time: a name sought that Z lacks needs the rules
// inside a scheme that give it, and each such rule needs the names of its
// left side (the cone of the names sought; a name of X or already in Z needs
// nothing). After each level Z is grown forwards from X under the cone's
// rules alone, each rule firing once the last name of its left side has come
// up, a name at a time in the order they entered Z; it goes on where the last
// level left it. A level of the cone is added only while the names sought
// are not all in Z, so the walk ends at the first level whose rules give
// them: a derivation of few levels costs the rules those levels reach, not
// what X gives. The walk back over the log (Lepesekbe) keeps the steps.
//
// Every rule that gives a name sought, or a name of such a rule's left side,
// ends in the cone once it stops growing, so the names sought follow from
// the cone's rules exactly when they follow by rules inside a scheme; when
// they do not, a projection is needed, and the caller runs the standard test
// (Motor::Levezetes). A rule fires only when its left side is in Z, so every
// step kept holds. A derivation depends on X, the names sought and the rules
// alone, never on the derivations before it.
//
// Cost: O(|F|) once, for the rules that give each name. Per derivation
// O(c + p log p), c the size of the cone walked (its names, the left sides and
// positions of its rules, the rules each name of Z wakes), p the most
// positions of one rule in it; O(|F| log |F|) at worst, when the cone is every
// rule. The names X gives outside the cone are never touched. A walk whose
// level passes a work limit (Levezet's keret), or that passes 64 levels, is
// given up: the caller then derives it the engine's way, at the cost of
// both, the walk at most its limit per level for 64 levels.
#ifndef FDPRESERVE_CELIRANYOS_H_
#define FDPRESERVE_CELIRANYOS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjacency.h"
#include "celfa.h"
#include "closure.h"
#include "decomposition.h"
#include "derivation.h"
#include "epoch.h"
#include "questions.h"
#include "standard.h"

class Celiranyos {
 public:
  // Derivations under the rules of `k`, of which the positions marked
  // Semaban in `sors` lie in the scheme tanu[p]; all must outlive it.
  Celiranyos(const Kerdesek& k, const std::vector<Sors>& sors,
             const std::vector<std::uint32_t>& tanu, std::uint32_t utolsoKor = UINT32_MAX);

  // The steps by which the names `bal` (sorted) give the names `cel` (none
  // of them in bal) through rules inside a scheme alone, written into `ki`
  // (emptied first); false, with ki empty, when they do not all follow so,
  // or when the rules one level adds to the cone take more than `keret`
  // units of work (as Munka counts them) to find (Feladta), or when it needs
  // more than kSzintek levels.
  bool Levezet(Szelet<std::int32_t> bal, const std::vector<std::int32_t>& cel, Lepessor& ki,
               std::size_t keret = SIZE_MAX);

  // Names and positions the last Levezet looked at: its work, for tests and
  // measurements.
  std::size_t Munka() const { return munka_; }
  // The last Levezet gave up at its limit.
  bool Feladta() const { return feladta_; }
  // The work of one level past which Celzo gives a derivation up to the
  // engine: where a name is given by thousands of rules (a discovered
  // schema's), one level of the cone takes them all, while the engine's walk
  // forwards from X meets the name sought within a few names. A long chain
  // of rules is many small levels, and is kept.
  static constexpr std::size_t kKeret = 4096;
  // Kesz looks for a rule ready at once among the rules giving a name by
  // the names Z has taken up once that name is given by more than `tobb`
  // rules and they outnumber Z's names times log2 of their number, else it
  // reads every such rule's first name; both ways give the same rule and
  // count the same work. For tests: 0 always looks them up, SIZE_MAX never.
  void Kikeresbol(std::size_t tobb) { kikeresbol_ = tobb; }
  // The levels past which a walk is given up: a derivation that long keeps
  // most of what the engine's walk forwards from X meets (a chain of
  // schemes: every name it walks is a step), and the walk back and forth
  // would cost twice that.
  static constexpr std::size_t kSzintek = 64;

 private:
  // The walk itself, after the marks are set: true once every name of cel
  // is in Z, false when the cone stops growing first.
  bool Jar();
  // Adds the next level of the cone: the rules giving the names of the last
  // level that Z lacks. False when it adds nothing.
  bool Szint();
  // A position giving name b whose group's left side Z has taken up, the
  // one with the fewest names there (the first of those), or -1. It counts
  // as work every name of a left side it reads, rule after rule until one
  // lacks a name, skipping those no shorter than one found, and gives up
  // (-1) once the level is past its limit. O(k) for k rules giving b, or
  // O(z log k) for z names taken up when none of their first names is.
  std::int64_t Kesz(std::size_t b);
  // Kesz by the names taken up: true when no rule giving b has its first
  // name taken up (nor an empty left side), and then Kesz's work counted.
  bool SenkiSem(std::size_t b);
  // Takes name a into the cone, with no rule waiting on it yet.
  void Kupba(std::int32_t a);
  // Adds position p to the cone, and its group when new: its left side's
  // names join the cone, and the group waits on those not yet taken up.
  void Csoport(std::uint32_t g, std::uint32_t p);
  // Grows Z under the cone's rules until nothing more follows; true once
  // every name sought is in Z.
  bool Elore();
  // Fires group g: its positions of the cone give their names, in the order
  // of the rule. True once every name sought is in Z.
  bool Tuzel(std::uint32_t g);
  // Position p gives its name, when Z lacks it; true once every name sought
  // is in Z.
  bool Ad(std::uint32_t p);

  const Szabalyok& sz_;
  const std::vector<Sors>& sors_;
  const std::vector<std::uint32_t>& tanu_;
  std::vector<std::uint32_t> csoportja_;  // per position: its group
  // A position inside a scheme giving a name, with what Kesz reads of it
  // first: its group, that group's left side's first name (-1: none) and
  // size, side by side so that a rule whose first name Z lacks costs one
  // look at that name.
  struct Ado {
    std::uint32_t poz;
    std::uint32_t csoport;
    std::int32_t elso;
    std::uint32_t db;
  };
  Szomszedsag<Ado> adok_;            // per name: the positions giving it, ascending
  Szomszedsag<std::int32_t> elsok_;  // per name: their first names, ascending
  std::size_t kikeresbol_ = 64;

  // What a derivation marks, per name and per group, side by side so that a
  // look at one costs one fetch: each mark counts while it holds the
  // derivation's number (kor_), so a derivation starts with every mark off
  // without touching them.
  struct NevJegy {
    std::uint32_t kup = 0;                   // in the cone
    std::uint32_t z = 0;                     // in Z
    std::uint32_t cel = 0;                   // sought
    std::uint32_t varoFej = 0, varoVeg = 0;  // the groups waiting on it (valid while in the cone)
  };
  struct CsoportJegy {
    std::uint32_t kup = 0;       // in the cone
    std::uint32_t tuzelt = 0;    // fired
    std::uint32_t pozFej = 0;    // its positions in the cone (valid while in the cone)
    std::uint32_t hianyzik = 0;  // names of its left side not yet taken up
  };
  bool Jelolt(std::uint32_t jegy) const { return jegy == kor_; }
  // Sets the mark; true when it was not set.
  bool Jelol(std::uint32_t& jegy) const {
    if (jegy == kor_) return false;
    jegy = kor_;
    return true;
  }
  // Turns every mark off: the next number, or all cleared when they run out.
  void UjKor();
  std::vector<NevJegy> nev_;
  // Per name a bit: in Z and taken up, the rules waiting on it told. Apart
  // from the marks, and a bit each, so that the looks for a rule ready at
  // once, a name each, mostly hit the cache; cleared by the names of
  // tagok_[0, fej_) when the next derivation starts.
  std::vector<std::uint64_t> felvett_;
  bool Felvett(std::int32_t a) const {
    const auto ai = static_cast<std::size_t>(a);
    return (felvett_[ai / 64] >> (ai % 64) & 1U) != 0;
  }
  std::vector<CsoportJegy> csoport_;
  std::uint32_t kor_ = 0;
  std::uint32_t utolsoKor_;
  std::vector<std::int32_t> sor_;  // the cone's names, level after level
  std::size_t kifejtve_ = 0;       // sor_[0, kifejtve_) have their rules in the cone
  // Linked lists in flat arrays, each entry the next one's index + 1 (0: the
  // end): per group of the cone its positions, per name of the cone the
  // groups whose left side holds it.
  struct Szem {
    std::uint32_t ertek;
    std::uint32_t kovetkezo;
  };
  std::vector<Szem> pozok_, varok_;
  std::vector<std::uint32_t> tuzelendo_;  // groups of the level added that wait on nothing
  std::vector<std::uint32_t> kesok_;      // positions the level added to groups that fired
  std::vector<std::uint32_t> rendezett_;  // a firing group's positions, ascending
  std::size_t keresett_ = 0;              // names of cel not yet in Z
  std::size_t munka_ = 0;
  std::size_t keret_ = SIZE_MAX;
  std::size_t szintEleje_ = 0;  // munka_ when the last level began
  bool feladta_ = false;
  // The level under way passed keret_.
  bool Tul() const { return munka_ - szintEleje_ > keret_; }

  // The walk back over the log.
  Naplo naplo_;
  std::vector<std::int32_t> tagok_;  // Z in order: X's names, then those derived
  std::size_t fej_ = 0;              // tagok_[0, fej_) are taken up
  Jelolo kell_;
  std::vector<Megtartott> megtartott_;
};

// Celiranyos over a felbontas, with questions of its own (the same as the
// engine's: Kerdez and Tartalmazas give the same positions and schemes).
// Making it costs what the engine's first stages cost, O(N log N) for N name
// occurrences (containment.h for the scheme look-ups).
class Celzo {
 public:
  // The felbontas must outlive it.
  // `keret`: the work past which a derivation is given up (Levezet).
  explicit Celzo(const Felbontas& f, std::uint32_t utolsoKor = UINT32_MAX,
                 std::size_t keret = Celiranyos::kKeret);
  Celzo(const Celzo&) = delete;
  Celzo& operator=(const Celzo&) = delete;
  // The steps of dependency d's right-side names outside its left side, as
  // Motor::Levezetes gives them but by rules inside a scheme alone; false,
  // with ki empty, when those do not give them all or the walk passes its
  // work limit. Once 64 walks are done and more than one in eight of them
  // were given up at the limit, the limit is a sixteenth of `keret`: on such
  // an input (a discovered schema's) the engine's walk is the cheaper one.
  // With Faval, a dependency of one name on one name is read off the tree
  // of shortest ways first (celfa.h), which counts as a walk not given up;
  // the tree is no longer asked once the work of its calls that said no
  // passes that of those that answered by kCelfaTartalek.
  bool Levezet(std::uint32_t d, Lepessor& ki);
  // Whether Levezet asks the tree first (not at first).
  void Faval(bool be) { faval_ = be; }
  static constexpr std::size_t kCelfaTartalek = std::size_t{1} << 20;

 private:
  const Felbontas& f_;
  std::size_t keret_;
  std::vector<Sors> sors_;  // filled by k_'s making, so before it
  std::vector<std::uint32_t> tanu_;
  Kerdesek k_;
  Celiranyos celiranyos_;
  Celfa celfa_;
  bool faval_ = false;
  std::size_t celfaHasznos_ = 0;   // the tree's work in calls that answered
  std::size_t celfaPazarolt_ = 0;  // and in those that said no
  std::vector<std::int32_t> cel_;
  std::size_t db_ = 0;       // walks done
  std::size_t feladva_ = 0;  // of them given up at the limit
};

#endif  // FDPRESERVE_CELIRANYOS_H_
