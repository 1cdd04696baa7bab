#include "derivation.h"

#include <utility>

std::vector<Lepes> Lepesek(const std::vector<std::int32_t>& tagok, const Naplo& naplo,
                           const std::vector<std::int32_t>& cel, const Szabalyok& sz,
                           const std::vector<std::uint32_t>& tanu, Jelolo& kell) {
  const std::vector<std::int64_t>& eredet = naplo.eredet;
  // Backwards from the names sought: a name is needed when a later needed
  // step starts from it; each needed name keeps the step that gave it.
  kell.Urit();
  for (std::int32_t b : cel) kell.Betesz(static_cast<std::size_t>(b));
  std::vector<std::int32_t> megtartott;
  for (std::size_t i = tagok.size(); i-- > 0;) {
    const std::int32_t x = tagok[i];
    const std::int64_t e = eredet[static_cast<std::size_t>(x)];
    if (!kell.Benne(static_cast<std::size_t>(x)) || e == Naplo::kBalbol) continue;
    megtartott.push_back(x);
    if (e >= 0) {
      for (std::int32_t a : sz.bal[sz.jobb.Kulcsa(static_cast<std::size_t>(e))]) {
        kell.Betesz(static_cast<std::size_t>(a));
      }
    } else {
      for (std::int32_t a : naplo.vetitesek[static_cast<std::size_t>(-e - 1)].second) {
        kell.Betesz(static_cast<std::size_t>(a));
      }
    }
  }
  // Forwards again, one step per rule or projection, names in order found.
  std::vector<Lepes> lepesek;
  std::int64_t elozo = 0;
  std::uint32_t elozoSema = 0;
  for (std::size_t i = megtartott.size(); i-- > 0;) {
    const std::int32_t x = megtartott[i];
    const std::int64_t e = eredet[static_cast<std::size_t>(x)];
    std::uint32_t sema = 0;
    std::vector<std::int32_t> ebbol;
    if (e >= 0) {
      sema = tanu[static_cast<std::size_t>(e)];
      const Szelet<std::int32_t> b = sz.bal[sz.jobb.Kulcsa(static_cast<std::size_t>(e))];
      ebbol.assign(b.begin(), b.end());
    } else {
      const auto& v = naplo.vetitesek[static_cast<std::size_t>(-e - 1)];
      sema = v.first;
      ebbol = v.second;
    }
    const bool ugyanaz =
        !lepesek.empty() && sema == elozoSema &&
        (e < 0 ? e == elozo
               : elozo >= 0 && sz.jobb.Kulcsa(static_cast<std::size_t>(e)) ==
                                   sz.jobb.Kulcsa(static_cast<std::size_t>(elozo)));
    if (ugyanaz) {
      lepesek.back().ad.push_back(x);
    } else {
      lepesek.push_back(Lepes{sema, std::move(ebbol), {x}});
    }
    elozo = e;
    elozoSema = sema;
  }
  return lepesek;
}

Levezeto::Levezeto(const Kerdesek& k, const MotorBeallitas& beallitas)
    : k_(k),
      also_(k.szabalyok, beallitas.utolsoKor, beallitas.varolistaTartalek),
      kell_(k.szabalyok.nevDb, beallitas.utolsoKor) {
  naplo_.eredet.assign(k.szabalyok.nevDb, Naplo::kBalbol);
}

std::vector<Lepes> Levezeto::Levezet(Zteszt& zteszt, Szelet<std::int32_t> bal,
                                     const std::vector<std::int32_t>& cel,
                                     const std::vector<std::uint32_t>& tanu) {
  naplo_.vetitesek.clear();
  if (!zteszt.Neveken(also_, bal, Szelet<std::int32_t>(cel.data(), cel.size()), naplo_)) return {};
  return Lepesek(also_.Tagok(), naplo_, cel, k_.szabalyok, tanu, kell_);
}
