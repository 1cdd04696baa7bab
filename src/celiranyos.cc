/*
 * Derives a dependency's sought names by searching rules backwards from them and growing Z
 * forwards from the left side, in turns. Celzo prepares the questions, may ask the shortest-way
 * tree first, and hands the rest to Celiranyos under a work limit. There Levezet resets the state
 * and Jar alternates Elore, which takes up the names queued in tagok_ and wakes the groups waiting
 * on them, with Szint, which widens the cone by one level. Ad is where rules put names into Z and
 * log the position that gave them; Lepesekbe turns that log into steps.
 */
#include "celiranyos.h"

#include <algorithm>

#include "containment.h"

namespace {

// The questions of f with those inside one scheme settled, as the engine
// settles them first.
Kerdesek Kerdezve(const Felbontas& f, std::uint32_t utolsoKor, std::vector<Sors>& sors,
                  std::vector<std::uint32_t>& tanu) {
  Kerdesek k = Kerdez(f);
  sors.assign(k.szabalyok.jobb.Osszes(), Sors::Nyitott);
  tanu.assign(k.szabalyok.jobb.Osszes(), 0);
  Tartalmazas(f, k, Terkepez(f, k.szabalyok), utolsoKor, sors, tanu);
  return k;
}

}  // namespace

// The initialisers depend on member order: k_ fills sors_ and tanu_ while it is made, and
// celiranyos_ already reads sors_ in its constructor to pick the usable positions.
Celzo::Celzo(const Felbontas& f, std::uint32_t utolsoKor, std::size_t keret)
    : f_(f),
      keret_(keret),
      k_(Kerdezve(f, utolsoKor, sors_, tanu_)),
      celiranyos_(k_, sors_, tanu_, utolsoKor),
      celfa_(k_.szabalyok, sors_, tanu_) {}

bool Celzo::Levezet(std::uint32_t d, Lepessor& ki) {
  const Szelet<std::int32_t> bal = f_.Bal(d);
  f_.Keresett(d, cel_);
  if (faval_ && bal.size() == 1 && cel_.size() == 1 &&
      celfaPazarolt_ <= celfaHasznos_ + kCelfaTartalek) {
    // The tree's work count runs on across calls, so the difference is what this call cost.
    const std::size_t elotte = celfa_.Munka();
    const bool van = celfa_.Levezet(bal[0], cel_[0], ki);
    (van ? celfaHasznos_ : celfaPazarolt_) += celfa_.Munka() - elotte;
    if (van) {
      ++db_;
      return true;
    }
  }
  // Once more than one walk in eight has been given up at the limit, the
  // input's names are given by many rules each, and the engine's walk is the
  // cheaper one: later walks get a sixteenth of the limit.
  const bool szuk = db_ >= 64 && 8 * feladva_ > db_;
  // The choice rests on the walks before this one: after 64 walks, 8 given up keep the full limit
  // (64 > 64 fails), while 9 narrow it (72 > 64), from 4096 to 256 by default.
  const bool van = celiranyos_.Levezet(bal, cel_, ki, szuk ? keret_ / 16 : keret_);
  ++db_;
  // Only a walk stopped by the work limit counts here; one stopped by the level limit leaves
  // Feladta false.
  if (celiranyos_.Feladta()) ++feladva_;
  return van;
}

Celiranyos::Celiranyos(const Kerdesek& k, const std::vector<Sors>& sors,
                       const std::vector<std::uint32_t>& tanu, std::uint32_t utolsoKor)
    : sz_(k.szabalyok),
      sors_(sors),
      tanu_(tanu),
      csoportja_(Csoportjai(k.szabalyok)),
      nev_(k.szabalyok.nevDb),
      felvett_((k.szabalyok.nevDb + 63) / 64, 0),
      csoport_(k.szabalyok.bal.Meret()),
      utolsoKor_(utolsoKor < 2 ? 2 : utolsoKor),
      kell_(k.szabalyok.nevDb, utolsoKor) {
  adok_ = Szomszedsag<Ado>::Epit(sz_.nevDb, [this](auto tesz) {
    for (std::size_t p = 0; p < sz_.jobb.Osszes(); ++p) {
      if (sors_[p] != Sors::Semaban) continue;
      const std::uint32_t g = csoportja_[p];
      const Szelet<std::int32_t> bal = sz_.bal[g];
      tesz(static_cast<std::size_t>(sz_.jobb.Tag(p)),
           Ado{static_cast<std::uint32_t>(p), g, bal.empty() ? -1 : bal[0],
               static_cast<std::uint32_t>(bal.size())});
    }
  });
  // Each name gets a row, even an empty one, so that rows stay indexed by name; sorting is what
  // lets SenkiSem search them by halving.
  std::vector<std::int32_t> elsok;
  for (std::size_t b = 0; b < sz_.nevDb; ++b) {
    elsok.clear();
    for (const Ado& a : adok_[b]) elsok.push_back(a.elso);
    std::sort(elsok.begin(), elsok.end());
    elsok_.Hozzafuz(elsok.data(), elsok.data() + elsok.size());
  }
  naplo_.eredet.assign(sz_.nevDb, Naplo::kBalbol);
}

bool Celiranyos::Levezet(Szelet<std::int32_t> bal, const std::vector<std::int32_t>& cel,
                         Lepessor& ki, std::size_t keret) {
  munka_ = 0;
  feladta_ = false;
  szintEleje_ = 0;
  keret_ = keret;
  // This returns before the reset below, so tagok_ and fej_ still tell the next derivation which
  // bits to clear.
  if (cel.empty()) {
    ki.Urit();
    return true;
  }
  UjKor();
  // Must run before tagok_ and fej_ are emptied: they are the only record of which bits the last
  // derivation set, and a leftover bit would make a rule look ready when it is not.
  for (std::size_t i = 0; i < fej_; ++i) {
    const auto a = static_cast<std::size_t>(tagok_[i]);
    felvett_[a / 64] &= ~(std::uint64_t{1} << (a % 64));
  }
  sor_.clear();
  kifejtve_ = 0;
  pozok_.clear();
  varok_.clear();
  tagok_.clear();
  fej_ = 0;
  keresett_ = 0;
  for (std::int32_t a : bal) {
    const auto ai = static_cast<std::size_t>(a);
    if (!Jelol(nev_[ai].z)) continue;
    // An earlier derivation may have logged a position for this name.
    naplo_.eredet[ai] = Naplo::kBalbol;
    tagok_.push_back(a);
  }
  // A repeated name is counted once, matching Ad, which counts a name down once. A name also in
  // bal would never be counted down, as Z has it already, and the walk would fail.
  for (std::int32_t b : cel) {
    if (!Jelol(nev_[static_cast<std::size_t>(b)].cel)) continue;
    ++keresett_;
    Kupba(b);
  }
  if (!Jar()) {
    ki.Urit();
    return false;
  }
  Lepesekbe(tagok_, naplo_, cel, sz_, tanu_, csoportja_, kell_, ki, megtartott_);
  return true;
}

void Celiranyos::UjKor() {
  // Numbers start at 1 because a cleared mark holds 0. With utolsoKor_ 3 the derivations use 1, 2,
  // 3, then 1 again, so without the clearing old marks of 1 would count as set.
  if (kor_ == utolsoKor_) {
    std::fill(nev_.begin(), nev_.end(), NevJegy{});
    std::fill(csoport_.begin(), csoport_.end(), CsoportJegy{});
    kor_ = 0;
  }
  ++kor_;
}

bool Celiranyos::Jar() {
  for (std::size_t szint = 0;;) {
    // Growing Z comes before the level check, so what the 64th level gave is still followed to its
    // end: a chain of 64 rules succeeds, one of 65 does not.
    if (Elore()) return true;
    // A long derivation: the engine's walk forwards keeps most of what it
    // walks, and costs half of a walk back and forth.
    if (++szint > kSzintek) return false;
    const bool tobb = Szint();
    if (Tul()) {
      feladta_ = true;
      return false;
    }
    if (!tobb) return false;
    for (std::uint32_t p : kesok_) {
      if (Ad(p)) return true;
    }
    for (std::uint32_t g : tuzelendo_) {
      if (Tuzel(g)) return true;
    }
  }
}

bool Celiranyos::Szint() {
  // The limit is measured from here and tested right after the level, so the work of growing Z
  // counts in munka_ but never against keret_.
  szintEleje_ = munka_;
  tuzelendo_.clear();
  kesok_.clear();
  // Names that join the cone during this level lie past this end and wait for the next one.
  const std::size_t vege = sor_.size();
  for (; kifejtve_ < vege && !Tul(); ++kifejtve_) {
    const auto b = static_cast<std::size_t>(sor_[kifejtve_]);
    // A name of X or one already in Z needs no rule.
    if (Jelolt(nev_[b].z)) continue;
    // A rule whose left side Z has taken up gives it at once: the other
    // rules giving it are not needed.
    const std::int64_t kesz = Kesz(b);
    if (kesz >= 0) {
      Csoport(csoportja_[static_cast<std::size_t>(kesz)], static_cast<std::uint32_t>(kesz));
      continue;
    }
    for (const Ado& a : adok_[b]) {
      if (Tul()) break;
      ++munka_;
      Csoport(a.csoport, a.poz);
    }
  }
  // A new group waiting only on names the cone already holds does not count: with no name to
  // expand and none to give, neither direction could move on.
  return sor_.size() > vege || !tuzelendo_.empty() || !kesok_.empty();
}

std::int64_t Celiranyos::Kesz(std::size_t b) {
  if (adok_.Db(b) > kikeresbol_ && SenkiSem(b)) return -1;
  std::int64_t legjobb = -1;
  std::uint32_t legjobbDb = 0;
  for (const Ado& a : adok_[b]) {
    if (Tul()) return -1;
    // A tie keeps the earlier position. Between A,B->C and A->C with both ready, the second wins
    // with one name against two; an empty left side beats all others unread.
    if (legjobb >= 0 && a.db >= legjobbDb) continue;
    if (a.db > 0) {
      ++munka_;
      if (!Felvett(a.elso)) continue;
      const Szelet<std::int32_t> bal = sz_.bal[a.csoport];
      bool mind = true;
      for (std::size_t i = 1; i < bal.size(); ++i) {
        ++munka_;
        if (!Felvett(bal[i])) {
          mind = false;
          break;
        }
      }
      if (!mind) continue;
    }
    legjobb = a.poz;
    legjobbDb = a.db;
  }
  return legjobb;
}

bool Celiranyos::SenkiSem(std::size_t b) {
  const std::size_t k = adok_.Db(b);
  if (k == 0) return false;
  std::size_t log = 1;
  while ((std::size_t{1} << log) < k) ++log;
  // Each name taken up costs one search of about log steps. For k = 100, log is 7, so more than 14
  // names taken up make the plain scan the choice.
  if (kikeresbol_ > 0 && fej_ > k / log) return false;
  const Szelet<std::int32_t> elsok = elsok_[b];
  // An empty left side sorts first, as -1.
  if (elsok[0] < 0) return false;
  for (std::size_t i = 0; i < fej_; ++i) {
    if (std::binary_search(elsok.begin(), elsok.end(), tagok_[i])) return false;
  }
  // The scan would read each rule's first name and nothing more, until the
  // level passed its limit (Szint asks only while it has not).
  const std::size_t eddig = munka_ - szintEleje_;
  // With limit 100, 30 used and 200 rules, the scan would stop after 71 more, at 101, the first
  // count past the limit; with 70 rules it would read them all and end at 100.
  munka_ += keret_ - eddig >= k ? k : keret_ - eddig + 1;
  return true;
}

void Celiranyos::Kupba(std::int32_t a) {
  const auto ai = static_cast<std::size_t>(a);
  if (!Jelol(nev_[ai].kup)) return;
  // The old list head indexes the last derivation's varok_. varoVeg needs no reset, being read
  // only when the head is not 0.
  nev_[ai].varoFej = 0;
  sor_.push_back(a);
}

void Celiranyos::Csoport(std::uint32_t g, std::uint32_t p) {
  // The group's firing has already gone through its positions, so this one must be given
  // separately, by Jar.
  if (Jelolt(csoport_[g].tuzelt)) {
    kesok_.push_back(p);
    return;
  }
  if (Jelol(csoport_[g].kup)) {
    csoport_[g].pozFej = 0;
    csoport_[g].hianyzik = 0;
    for (std::int32_t a : sz_.bal[g]) {
      ++munka_;
      const auto ai = static_cast<std::size_t>(a);
      Kupba(a);
      // Elore passes each name once, so a name already taken up would never wake the group;
      // hianyzik must equal the entries made in varok_.
      if (Felvett(a)) continue;
      ++csoport_[g].hianyzik;
      varok_.push_back(Szem{g, 0});
      const auto uj = static_cast<std::uint32_t>(varok_.size());
      if (nev_[ai].varoFej == 0) {
        nev_[ai].varoFej = uj;
      } else {
        varok_[nev_[ai].varoVeg - 1].kovetkezo = uj;
      }
      nev_[ai].varoVeg = uj;
    }
    // Also the case of an empty left side. Firing waits until the level is complete, so positions
    // it adds later to this group are included.
    if (csoport_[g].hianyzik == 0) tuzelendo_.push_back(g);
  }
  pozok_.push_back(Szem{p, csoport_[g].pozFej});
  // New positions go to the front of the list, which is why Tuzel sorts them before giving names.
  csoport_[g].pozFej = static_cast<std::uint32_t>(pozok_.size());
}

bool Celiranyos::Elore() {
  while (fej_ < tagok_.size()) {
    const auto a = static_cast<std::size_t>(tagok_[fej_++]);
    // The bit is set as fej_ moves past the name, even if the walk ends below, so the next
    // derivation's clearing finds every bit.
    felvett_[a / 64] |= std::uint64_t{1} << (a % 64);
    // Outside the cone varoFej may be left from an earlier derivation and must not be followed.
    if (!Jelolt(nev_[a].kup)) continue;  // no rule of the cone waits on it
    for (std::uint32_t j = nev_[a].varoFej; j != 0; j = varok_[j - 1].kovetkezo) {
      ++munka_;
      const std::uint32_t g = varok_[j - 1].ertek;
      if (--csoport_[g].hianyzik == 0 && Tuzel(g)) return true;
    }
  }
  return false;
}

bool Celiranyos::Tuzel(std::uint32_t g) {
  Jelol(csoport_[g].tuzelt);
  rendezett_.clear();
  for (std::uint32_t j = csoport_[g].pozFej; j != 0; j = pozok_[j - 1].kovetkezo) {
    rendezett_.push_back(pozok_[j - 1].ertek);
  }
  std::sort(rendezett_.begin(), rendezett_.end());
  for (std::uint32_t p : rendezett_) {
    if (Ad(p)) return true;
  }
  return false;
}

bool Celiranyos::Ad(std::uint32_t p) {
  ++munka_;
  const auto b = static_cast<std::size_t>(sz_.jobb.Tag(p));
  // The first position to give a name stays in the log; later ones change nothing.
  if (!Jelol(nev_[b].z)) return false;
  naplo_.eredet[b] = static_cast<std::int64_t>(p);
  tagok_.push_back(static_cast<std::int32_t>(b));
  return Jelolt(nev_[b].cel) && --keresett_ == 0;
}
