/*
 * Turns a finished closure run into a short derivation: the steps, each tied to one scheme, that
 * lead from a left side to the names sought. Levezeto runs the closure over a copy of the rules in
 * which unusable entries are neutralised, and the run logs in a Naplo where each name came from.
 * Lepesekbe then walks that log backwards to keep the names that matter and forwards to group them
 * into steps in a Lepessor. Flat positions of right-side entries tie it together: the log, tanu,
 * sors and the group table are all indexed by them, so the copy must keep the layout of the
 * original rules.
 */
#include "derivation.h"

#include <utility>

// Inverts the group offsets: right sides of 2 and 3 entries give 0,0,1,1,1, so an entry's rule is
// found without a search.
std::vector<std::uint32_t> Csoportjai(const Szabalyok& sz) {
  std::vector<std::uint32_t> csoportja(sz.jobb.Osszes());
  for (std::size_t g = 0; g < sz.jobb.Meret(); ++g) {
    for (std::size_t i = 0; i < sz.jobb.Db(g); ++i) {
      csoportja[sz.jobb.Eleje(g) + i] = static_cast<std::uint32_t>(g);
    }
  }
  return csoportja;
}

Szabalyok Semabeliek(const Szabalyok& sz, const std::vector<Sors>& sors) {
  Szabalyok ki;
  ki.nevDb = sz.nevDb;
  ki.bal = sz.bal;
  std::vector<std::int32_t> jobb;
  for (std::size_t g = 0; g < sz.jobb.Meret(); ++g) {
    const Szelet<std::int32_t> j = sz.jobb[g];
    const std::size_t eleje = sz.jobb.Eleje(g);
    jobb.assign(j.begin(), j.end());
    // A name of the left side gives nothing to a closure that holds the
    // left side (an empty left side keeps its entries: none is ever met).
    for (std::size_t i = 0; i < jobb.size() && !sz.bal[g].empty(); ++i) {
      // Overwritten, not erased, so that later entries keep their positions: with left side {2}
      // and right side {5,7}, 7 not being Semaban, the result is {5,2}.
      if (sors[eleje + i] != Sors::Semaban) jobb[i] = sz.bal[g][0];
    }
    ki.jobb.Hozzafuz(jobb.data(), jobb.data() + jobb.size());
  }
  return ki;
}

Lepes Lepessor::Lepese(std::size_t i) const {
  const Szelet<std::int32_t> ebbol = Ebbol(i);
  const Szelet<std::int32_t> ad = Ad(i);
  return Lepes{sema_[i], std::vector<std::int32_t>(ebbol.begin(), ebbol.end()),
               std::vector<std::int32_t>(ad.begin(), ad.end())};
}

void Lepessor::Urit() {
  sema_.clear();
  ebbolDb_.clear();
  // One more offset than steps: the leading 0 is where the first step's names begin.
  eleje_.assign(1, 0);
  nevek_.clear();
}

void Lepessor::Uj(std::uint32_t sema, Szelet<std::int32_t> ebbol) {
  sema_.push_back(sema);
  ebbolDb_.push_back(static_cast<std::uint32_t>(ebbol.size()));
  nevek_.insert(nevek_.end(), ebbol.begin(), ebbol.end());
  // The step ends right after its starting names for now, with nothing added yet; ebbolDb_ keeps
  // the border between the two parts.
  eleje_.push_back(nevek_.size());
}

void Lepesekbe(const std::vector<std::int32_t>& tagok, const Naplo& naplo,
               const std::vector<std::int32_t>& cel, const Szabalyok& sz,
               const std::vector<std::uint32_t>& tanu, const std::vector<std::uint32_t>& csoportja,
               Jelolo& kell, Lepessor& ki, std::vector<Megtartott>& megtartott) {
  const std::vector<std::int64_t>& eredet = naplo.eredet;
  const auto vetites = [&naplo](std::int64_t e) -> const auto& {
    // Projections are logged as negative numbers, -1 for index 0, -2 for index 1; kBalbol has to
    // be ruled out before this is called.
    return naplo.vetitesek[static_cast<std::size_t>(-e - 1)];
  };
  // Backwards from the names sought: a name is needed when a later needed
  // step starts from it; each needed name keeps the step that gave it, and
  // its rule's group beside it.
  kell.Urit();
  for (std::int32_t b : cel) kell.Betesz(static_cast<std::size_t>(b));
  megtartott.clear();
  // One pass is enough because tagok is in order found: what a name was derived from stands before
  // it, so it is marked before the walk gets there.
  for (std::size_t i = tagok.size(); i-- > 0;) {
    const std::int32_t x = tagok[i];
    const std::int64_t e = eredet[static_cast<std::size_t>(x)];
    if (!kell.Benne(static_cast<std::size_t>(x)) || e == Naplo::kBalbol) continue;
    if (e >= 0) {
      const std::size_t g = csoportja[static_cast<std::size_t>(e)];
      megtartott.push_back(Megtartott{x, e, g});
      for (std::int32_t a : sz.bal[g]) kell.Betesz(static_cast<std::size_t>(a));
    } else {
      megtartott.push_back(Megtartott{x, e, 0});
      for (std::int32_t a : vetites(e).second) kell.Betesz(static_cast<std::size_t>(a));
    }
  }
  // Forwards again, one step per rule or projection, names in order found:
  // a name joins the step before when it has the same scheme and came from
  // the same rule's group or the same projection.
  ki.Urit();
  const Megtartott* elozo = nullptr;
  std::uint32_t elozoSema = 0;
  // megtartott was filled from last to first, so reading it from the end restores the order found.
  for (std::size_t i = megtartott.size(); i-- > 0;) {
    const Megtartott& m = megtartott[i];
    const std::uint32_t sema =
        m.eredet >= 0 ? tanu[static_cast<std::size_t>(m.eredet)] : vetites(m.eredet).first;
    // Projections carry group 0 as a filler, hence the sign test before groups are compared.
    // Entries 6 and 7 of one rule share a step if tanu gives both scheme 1; if it gives 1 and 3,
    // two steps start from the same left side.
    const bool ugyanaz = elozo != nullptr && sema == elozoSema &&
                         (m.eredet < 0 ? m.eredet == elozo->eredet
                                       : elozo->eredet >= 0 && m.csoport == elozo->csoport);
    if (!ugyanaz) {
      if (m.eredet >= 0) {
        ki.Uj(sema, sz.bal[m.csoport]);
      } else {
        const std::vector<std::int32_t>& t = vetites(m.eredet).second;
        ki.Uj(sema, Szelet<std::int32_t>(t.data(), t.size()));
      }
    }
    ki.Betold(m.nev);
    elozo = &m;
    elozoSema = sema;
  }
}

std::vector<Lepes> Lepesek(const std::vector<std::int32_t>& tagok, const Naplo& naplo,
                           const std::vector<std::int32_t>& cel, const Szabalyok& sz,
                           const std::vector<std::uint32_t>& tanu, Jelolo& kell) {
  Lepessor sor;
  std::vector<Megtartott> megtartott;
  Lepesekbe(tagok, naplo, cel, sz, tanu, Csoportjai(sz), kell, sor, megtartott);
  std::vector<Lepes> lepesek;
  lepesek.reserve(sor.Db());
  for (std::size_t i = 0; i < sor.Db(); ++i) lepesek.push_back(sor.Lepese(i));
  return lepesek;
}

// also_ is built from semabeliek_, so semabeliek_ has to be declared before it in the class.
Levezeto::Levezeto(const Kerdesek& k, const std::vector<Sors>& sors,
                   const MotorBeallitas& beallitas)
    : k_(k),
      semabeliek_(Semabeliek(k.szabalyok, sors)),
      also_(semabeliek_, beallitas.utolsoKor, beallitas.varolistaTartalek),
      kell_(k.szabalyok.nevDb, beallitas.utolsoKor) {
  naplo_.eredet.assign(k.szabalyok.nevDb, Naplo::kBalbol);
}

std::vector<Lepes> Levezeto::Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal,
                                     const std::vector<std::int32_t>& cel,
                                     const std::vector<std::uint32_t>& tanu) {
  Lepessor sor;
  Levezet(zteszt, bal, cel, tanu, sor);
  std::vector<Lepes> lepesek;
  lepesek.reserve(sor.Db());
  for (std::size_t i = 0; i < sor.Db(); ++i) lepesek.push_back(sor.Lepese(i));
  return lepesek;
}

void Levezeto::Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal,
                       const std::vector<std::int32_t>& cel, const std::vector<std::uint32_t>& tanu,
                       Lepessor& ki) {
  naplo_.vetitesek.clear();
  // When the names are not reached the result is empty, as it also is when all of them are logged
  // as kBalbol; the caller can't tell the two apart from ki.
  if (!zteszt.Neveken(also_, bal, Szelet<std::int32_t>(cel.data(), cel.size()), naplo_)) {
    ki.Urit();
    return;
  }
  // Built at the first successful derivation and then kept; only a changed entry count rebuilds
  // it.
  if (csoportja_.size() != k_.szabalyok.jobb.Osszes()) csoportja_ = Csoportjai(k_.szabalyok);
  // The log comes from the neutralised copy but is read against the original rules, which works
  // because positions and left sides are the same in both.
  Lepesekbe(also_.Tagok(), naplo_, cel, k_.szabalyok, tanu, csoportja_, kell_, ki, megtartott_);
}
