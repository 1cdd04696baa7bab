// Shortcuts for the tests, the fuzzers and the benchmark: a whole input as a
// list of lines, the verdict on one dependency, the engine's limits turned
// down, an input with its questions asked, and a folder of a test's own. Part
// of the testing
// library, with the design's model (model.h) and the two slow references
// (definition.h, straightforward.h); the tool itself reads line by line and
// decides all dependencies at once.
#ifndef FDPRESERVE_TESTING_H_
#define FDPRESERVE_TESTING_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decomposition.h"
#include "derivation.h"
#include "halmaz.h"
#include "model.h"
#include "questions.h"
#include "settings.h"

// The lists of the non-empty lines `sorok`, as a run fills them.
Listak Beolvas(const std::vector<std::string>& sorok);

// True when dependency bal->jobb is preserved by `semak` under `fuggosegek`
// (left side at 2k, right side at 2k+1).
bool Megorzott(const Halmaz& bal, const Halmaz& jobb, const std::vector<Halmaz>& semak,
               const std::vector<Halmaz>& fuggosegek);

// The pieces one after another: an input line built from names and numbers.
std::string Fuz(std::initializer_list<std::string_view> darabok);

// A random integer in [0, n), for the randomized tests' small counts.
inline int Alatt(std::mt19937& gen, int n) {
  return static_cast<int>(gen() % static_cast<unsigned>(n));
}

// SipHash with `c` compression and `d` finalization rounds, the message read
// a byte at a time as the published description reads it: the reference for
// the tables' hash (interner.h), which reads whole words.
std::uint64_t SipHashBajtonkent(const unsigned char* adat, std::size_t db, std::uint64_t k0,
                                std::uint64_t k1, int c, int d);

// The names that `z` marks (by number), closed under the dependencies of `f`
// (teljes_tablo.h, Lezartja), as marks.
std::vector<bool> Lezart(const Felbontas& f, const std::vector<bool>& z);

// The shape of the random inputs VeletlenSorok writes: names are `elotag`
// and a number below the count given; 1 to `semak` scheme lines of 2 to
// 1 + `semaNevek` names; then 1 to `fuggosegek` dependency lines, each side of
// 1 to `oldalNevek` names. Names may repeat within a line.
struct VeletlenAlak {
  const char* elotag;
  int semak;
  int semaNevek;
  int fuggosegek;
  int oldalNevek;
};

// Random lines of the shape `alak` over `nevDb` names (at least 1), the
// scheme lines first; the same `gen` state gives the same lines.
std::vector<std::string> VeletlenSorok(std::mt19937& gen, int nevDb, const VeletlenAlak& alak);

// The engine's limits turned down so far that every run goes through the
// projection cache's emptying and the epoch markers' clearing, and makes a
// base of the largest class however small, tests most left sides
// bit-parallel, and makes stations of up to 64 classes of any input (every
// class that starts a rule, when there are no more), stops every projection
// after one name, so that tests must finish the projections they left in
// part, looks up at most two names sought in a station, and rebuilds the
// closures' waiting lists as often as it can.
MotorBeallitas Szuk();

// An input read the way the engine reads it, with its questions and the
// schemes of each name (questions.h), and per question its fate and the
// scheme that settled it (containment.h).
struct Kikerdezett {
  Felbontas f;
  Kerdesek k;
  Sematerkep t;
  std::vector<Sors> sors;
  std::vector<std::uint32_t> tanu;
};

// Reads the lines `sorok` into `be`, which holds nothing yet, and asks its
// questions, every one open; with `tartalmaz`, those inside one scheme are
// then settled as the engine settles them before any test.
void Kikerdez(const std::vector<std::string>& sorok, bool tartalmaz, Kikerdezett& be);

// The closure of `z` the slow way: every rule of `sz` whose left side z
// holds adds those of its right side's names whose position `szabad` lets
// through (every one when it is empty), until nothing changes.
std::vector<bool> SzabalyokkalLassan(const Szabalyok& sz, std::vector<bool> z,
                                     const std::function<bool(std::size_t)>& szabad = {});

// The names that `x` gives in `be` (after Kikerdez with tartalmaz) by the
// rules inside one scheme alone, x's own among them: the fixpoint of firing
// every question settled Semaban whose left side it holds, run to the end.
std::vector<bool> SemabanLezart(const Kikerdezett& be, const std::vector<std::int32_t>& x);

// The strongly connected components of the graph whose node v has the
// successors el[v], by Tarjan's search written as published (recursive, two
// numbers per node): roots taken 0, 1, ..., edges in order, components
// numbered in the order the search completes them. The reference for
// Komponensek (adjacency.h); recursive, so for small graphs only.
std::vector<std::uint32_t> KomponensekRekurzivan(const std::vector<std::vector<std::uint32_t>>& el);

// Which nodes each node reaches in the graph whose node v has the successors
// el[v]: row a marks every b with a path from a to b (a itself included).
// A walk from every node, O(n * (n + e)): for small graphs only.
std::vector<std::vector<bool>> ElerLassan(const std::vector<std::vector<std::uint32_t>>& el);

// The maximal runs of marked positions of `jelolt`, in order, each as its
// first and last position: one look per position. The reference for the
// ranges of reached.h.
std::vector<std::pair<std::uint32_t, std::uint32_t>> FutamokLassan(const std::vector<bool>& jelolt);

// A folder of its own under the system's temporary folder, made empty when
// constructed and removed with all it holds when destroyed.
class IdeiglenesMappa {
 public:
  explicit IdeiglenesMappa(const std::string& nev);
  ~IdeiglenesMappa();
  IdeiglenesMappa(const IdeiglenesMappa&) = delete;
  IdeiglenesMappa& operator=(const IdeiglenesMappa&) = delete;

  const std::filesystem::path& Ut() const { return ut_; }

 private:
  std::filesystem::path ut_;
};

// The bytes of the file `ut`, whole; empty when it cannot be read.
// The names of szamok, apart by commas.
std::string Nevei(const Felbontas& f, Szelet<std::int32_t> szamok);

// Steps as "scheme:from>gives", apart by spaces; "-" when no steps were
// given (van false).
std::string Lepesei(const Felbontas& f, bool van, const Lepessor& sor);

std::string FajlTartalma(const std::filesystem::path& ut);

#endif  // FDPRESERVE_TESTING_H_
