#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explain.h"
#include "explain_iro.h"
#include "lepesnaplo.h"

namespace {

// True when name `nev` is written in quotes in a list: a space or a tab at
// one of its ends would not show otherwise.
bool Idezendo(std::string_view nev) {
  return !nev.empty() && (Szel(nev.front()) || Szel(nev.back()));
}

// How many bytes a name takes in a list.
std::size_t NevHossz(std::string_view nev) { return nev.size() + (Idezendo(nev) ? 2 : 0); }

// A name as a list writes it.
void ListaNev(Iro& ki, std::string_view nev) {
  if (Idezendo(nev)) {
    Idez(ki, nev);
  } else {
    ki << nev;
  }
}

// Names joined by commas, as a line of the input writes them; `""` for the
// empty name alone, which would otherwise print as nothing, and a name with a
// space or tab at an end in quotes.
template <typename Nevek>
void Lista(Iro& ki, const Magyarazat& m, const Nevek& nevek) {
  if (nevek.size() == 1 && m.Nev(*nevek.begin()).empty()) {
    ki << "\"\"";
    return;
  }
  bool elso = true;
  for (std::int32_t a : nevek) {
    if (!elso) ki << ",";
    elso = false;
    ListaNev(ki, m.Nev(a));
  }
}

void Sorok(Iro& ki, const std::vector<std::uint64_t>& sorok) {
  ki << (sorok.size() == 1 ? "  line " : "  lines ");
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    if (i > 0) ki << ", ";
    ki.Szam(sorok[i]);
  }
  ki << ": ";
}

// A line of the summary up to its value, the values aligned.
void Cimke(Iro& ki, std::string_view cimke) {
  ki << "  " << cimke << ":";
  for (std::size_t i = cimke.size(); i < 30; ++i) ki << " ";
}

void Szamlalo(Iro& ki, std::string_view cimke, std::uint64_t n, std::string_view megjegyzes = {}) {
  Cimke(ki, cimke);
  ki.Szam(n);
  if (!megjegyzes.empty()) ki << " " << megjegyzes;
  ki << "\n";
}

void Figyelmeztet(Iro& ki, const Magyarazat& m, const Figyelmeztetes& f) {
  ki << "  line ";
  ki.Szam(f.sor);
  ki << ": ";
  IntesSzovege(ki, m, f);
  ki << "\n";
}

// The repair in a few words, for the summary.
std::string JavitasValasz(const Magyarazat& m) {
  const Javitas& j = m.Javitott();
  if (!j.kell) return "nothing to add";
  if (!j.kesz) return "not found within the work limit";
  return "add " + std::to_string(j.hozzaad.size()) +
         (j.hozzaad.size() == 1 ? " scheme" : " schemes") +
         (j.ellenorizve ? ", verified" : ", NOT verified");
}

// A scheme as the report names it: its line's text and the line.
void SemaNev(Iro& ki, const Magyarazat& m, std::uint32_t s) {
  ki << m.SemaSzoveg(s) << " (line ";
  ki.Szam(m.SemaSora(s));
  ki << ")";
}

// A dependency as the report names it: its first line's text and the line.
// A longer one, which a report could repeat many times (a line of a thousand
// names behind every step), is named by its line alone.
void FuggosegNev(Iro& ki, const Magyarazat& m, std::uint32_t d) {
  if (m.FuggosegSzoveg(d).size() > kRovidFuggoseg) {
    ki << "the dependency of line ";
    ki.Szam(m.FuggosegSora(d));
    return;
  }
  ki << m.FuggosegSzoveg(d) << " (line ";
  ki.Szam(m.FuggosegSora(d));
  ki << ")";
}

// Rows and names the text shows of the chase's final rows; the JSON report
// has them all.
constexpr std::size_t kTablaSor = 20;
constexpr std::size_t kTablaOszlop = 12;

// Steps the text shows of the lossless witness: a ring of a thousand
// schemes takes thousands of steps, each a line that names two schemes and a
// dependency, which would make the witness most of the report; the JSON
// report has them all.
constexpr std::size_t kTanuLepes = 100;

// The lossy witness: the chase's final rows as a table, abridged.
void HajszaTablaIr(Iro& ki, const Magyarazat& m, const HajszaTabla& t) {
  ki << "  the chase ends with these rows; they satisfy every dependency, yet joining\n"
        "  their projections onto the schemes gives the row of a in every name, which is\n"
        "  not among them (a: the distinguished value; b1, b2, ...: a value that the\n"
        "  cells so marked share; -: a value no other cell holds):\n";
  const std::size_t sorDb = std::min(t.SorDb(), kTablaSor);
  const std::size_t oszlopDb = std::min(t.nevDb, kTablaOszlop);
  std::size_t elso = 3;  // "row"
  for (std::uint32_t r = 0; r < sorDb; ++r) {
    elso = std::max(elso, m.SemaSzoveg(r).size() + 8 + std::to_string(m.SemaSora(r)).size());
  }
  std::vector<std::size_t> szeles(oszlopDb);
  for (std::size_t a = 0; a < oszlopDb; ++a) {
    szeles[a] = std::max<std::size_t>(NevHossz(m.Nev(static_cast<std::int32_t>(a))), 1);
    for (std::uint32_t r = 0; r < sorDb; ++r) {
      szeles[a] = std::max(szeles[a], Jel(t.Jel(r, static_cast<std::int32_t>(a))).size());
    }
  }
  const auto kitolt = [&ki](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) ki << " ";
  };
  ki << "    row";
  kitolt(elso - 3);
  for (std::size_t a = 0; a < oszlopDb; ++a) {
    const std::string_view nev = m.Nev(static_cast<std::int32_t>(a));
    ki << "  ";
    ListaNev(ki, nev);
    if (a + 1 < oszlopDb) kitolt(szeles[a] - NevHossz(nev));
  }
  ki << "\n";
  for (std::uint32_t r = 0; r < sorDb; ++r) {
    ki << "    ";
    SemaNev(ki, m, r);
    kitolt(elso - (m.SemaSzoveg(r).size() + 8 + std::to_string(m.SemaSora(r)).size()));
    for (std::size_t a = 0; a < oszlopDb; ++a) {
      const std::string j = Jel(t.Jel(r, static_cast<std::int32_t>(a)));
      ki << "  " << j;
      if (a + 1 < oszlopDb) kitolt(szeles[a] - j.size());
    }
    ki << "\n";
  }
  if (sorDb < t.SorDb() || oszlopDb < t.nevDb) {
    ki << "    (abridged: the first ";
    ki.Szam(sorDb);
    ki << " of ";
    ki.Szam(t.SorDb());
    ki << " rows and ";
    ki.Szam(oszlopDb);
    ki << " of ";
    ki.Szam(t.nevDb);
    ki << " names; fdpreserve-explain --json gives them all)\n";
  }
}

// One step of the lossless witness, in the input's own words.
void HajszaLepesIr(Iro& ki, const Magyarazat& m, std::size_t j, const HajszaLepes& l) {
  const Felbontas& f = m.Bontas();
  ki << "    ";
  ki.Szam(j + 1);
  ki << ". ";
  LepesFuggoseg(ki, m, l);
  ki << " (line ";
  ki.Szam(m.FuggosegSora(l.fuggoseg));
  ki << "): rows ";
  SemaNev(ki, m, l.sor);
  ki << " and ";
  SemaNev(ki, m, l.masik);
  ki << " agree on ";
  if (f.Bal(l.fuggoseg).empty()) {
    ki << "nothing";
  } else {
    Lista(ki, m, f.Bal(l.fuggoseg));
  }
  ki << ", so on ";
  Lista(ki, m, l.nevek);
  const std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> sorok = Kituntetettek(l);
  for (const auto& [sor, nevek] : sorok) {
    ki << (sorok.size() == 1 ? ": " : "; ");
    Lista(ki, m, nevek);
    ki << " now a in row ";
    SemaNev(ki, m, sor);
  }
  ki << "\n";
}

// The section "Lossless join": the verdict, why, and its witness.
void HajszaIr(Iro& ki, const Magyarazat& m) {
  const HajszaEredmeny& h = m.Hajszolt();
  ki << "\nLossless join: ";
  if (m.Osszegzes().nevDb == 0) {
    ki << "nothing to join (the input has no names)\n";
    return;
  }
  switch (h.valasz) {
    case Osszekapcsolas::Nyitott:
      ki << "not decided\n  ";
      KeretOk(ki, h, h.ok);
      ki << "\n";
      return;
    case Osszekapcsolas::Vesztesegmentes:
      ki << "lossless (joining the schemes' projections gives back exactly the rows)\n";
      break;
    case Osszekapcsolas::Veszteseges:
      ki << "lossy (joining the schemes' projections can give rows that were not there)\n";
      break;
  }
  if (h.ok == HajszaOk::NincsSema) {
    ki << "  there are no schemes: no row of the relation can be joined back\n";
    return;
  }
  if (h.ok == HajszaOk::HianyzoNev) {
    ki << "  no scheme holds ";
    Lista(ki, m, h.hianyzoNevek);
    ki << (h.hianyzoNevek.size() == 1 ? ", so the join has no value for it\n"
                                      : ", so the join has no value for them\n");
    return;
  }
  if (!h.tanuKesz) {
    ki << "  no witness: ";
    KeretOk(ki, h, h.tanuOk);
    ki << "\n";
    return;
  }
  if (h.valasz == Osszekapcsolas::Veszteseges) {
    HajszaTablaIr(ki, m, h.tabla);
    return;
  }
  ki << "  the row of ";
  SemaNev(ki, m, h.sor);
  if (h.lepesek.empty()) {
    ki << " holds every name: it is a in every name from the start\n";
    return;
  }
  ki << " becomes a (the distinguished value) in every name:\n";
  const std::vector<HajszaLepes> lepesek = Osszevon(h.lepesek);
  const std::size_t db = std::min(lepesek.size(), kTanuLepes);
  for (std::size_t j = 0; j < db; ++j) HajszaLepesIr(ki, m, j, lepesek[j]);
  if (db < lepesek.size()) {
    ki << "    (abridged: the first ";
    ki.Szam(db);
    ki << " of ";
    ki.Szam(lepesek.size());
    ki << " steps; fdpreserve-explain --json gives them all)\n";
  }
}

// Schemes of one lost dependency that the text shows its two rows in.
constexpr std::size_t kSorparSema = 10;

// Two rows per scheme for lost dependency i, and why they break it.
void SorparIr(Iro& ki, Magyarazat& m, std::size_t i) {
  const Ellenpelda e = m.Sorpar(i, kSorparSema);
  const Felbontas& f = m.Bontas();
  ki << "    two rows that every scheme accepts (1 in every name; the second row 2\n"
        "    outside what the schemes give from the left side):\n";
  std::vector<std::int32_t> egyezo;
  std::vector<std::int32_t> eltero;
  for (const std::uint32_t s : e.semak) {
    e.Vetit(f, s, egyezo, eltero);
    ki << "      in ";
    SemaNev(ki, m, s);
    ki << ": ";
    for (int sor = 1; sor <= 2; ++sor) {
      ki << (sor == 1 ? "" : " and ");
      bool elso = true;
      for (const std::int32_t a : f.Sema(s)) {
        ki << (elso ? "" : ",");
        elso = false;
        ListaNev(ki, m.Nev(a));
        ki << (sor == 2 && !e.Egyezik(a) ? "=2" : "=1");
      }
    }
    if (eltero.empty()) {
      ki << ": the same row twice: every check passes\n";
    } else if (egyezo.empty()) {
      ki << ": they agree on no name: no check applies\n";
    } else {
      ki << ": they agree only on ";
      Lista(ki, m, egyezo);
      ki << ", which gives nothing more in it: its checks pass\n";
    }
  }
  if (e.semaDb > e.semak.size()) {
    ki << "      (";
    ki.Szam(e.semaDb - e.semak.size());
    ki << " more schemes hold its names; each accepts the rows for the same reason)\n";
  }
  ki << "      joined, the rows agree on ";
  if (f.Bal(e.fuggoseg).empty()) {
    ki << "the (empty) left side";
  } else {
    Lista(ki, m, f.Bal(e.fuggoseg));
  }
  ki << " and differ on ";
  Lista(ki, m, e.hianyzo);
  ki << ", so " << m.FuggosegSzoveg(e.fuggoseg) << " fails\n";
}

// The section "Repair".
void JavitasIr(Iro& ki, const Magyarazat& m) {
  const Javitas& j = m.Javitott();
  ki << "\nRepair";
  if (!j.kell) {
    ki << ": nothing to add (the decomposition preserves its dependencies and is lossless)\n";
    return;
  }
  if (!j.kesz) {
    ki << ": not found within the work limit; --chase-limit=N raises it\n";
    return;
  }
  ki << ": add these scheme lines (a small repair, not necessarily the smallest)\n";
  for (const HozzaadottSema& s : j.hozzaad) {
    const Szelet<std::int32_t> nevek(s.nevek.data(), s.nevek.size());
    const std::optional<std::string> sor = SemaSor(m.Bontas(), nevek);
    if (sor) {
      ki << *sor << "\n";
    } else {
      ki << "  (no line can add the scheme of ";
      Lista(ki, m, s.nevek);
      ki << ": a name holds \"->\" or every name ends in a carriage return)\n";
    }
  }
  ki << (j.ellenorizve ? "  verified: with them the decomposition preserves every dependency and "
                         "is a lossless join\n"
                       : "  NOT verified: the check of the repaired decomposition failed or "
                         "stopped at its limit\n");
}

// The dependencies behind a step that go outside its scheme, each with its
// line: nothing when they all lie in the scheme (the step is then plain).
void MiertIr(Iro& ki, Magyarazat& m, const Lepes& l) {
  const std::vector<std::uint32_t> fuggosegek = m.Indokai(l);
  const Felbontas& f = m.Bontas();
  const Szelet<std::int32_t> sema = f.Sema(l.sema);
  const auto benne = [&sema](Szelet<std::int32_t> nevek) {
    return std::all_of(nevek.begin(), nevek.end(), [&sema](std::int32_t a) {
      return std::binary_search(sema.begin(), sema.end(), a);
    });
  };
  const bool kint = std::any_of(fuggosegek.begin(), fuggosegek.end(), [&](std::uint32_t d) {
    return !benne(f.Bal(d)) || !benne(f.Jobb(d));
  });
  if (!kint) return;
  ki << "       because ";
  for (std::size_t i = 0; i < fuggosegek.size(); ++i) {
    if (i > 0) ki << ", ";
    FuggosegNev(ki, m, fuggosegek[i]);
  }
  ki << "\n";
}

// What a step is from: its names, or "nothing".
void Ebbol(Iro& ki, const Magyarazat& m, Szelet<std::int32_t> nevek) {
  if (nevek.empty()) {
    ki << "nothing";
  } else {
    Lista(ki, m, nevek);
  }
}

// Names beside a reference, there to help the eye find the steps: the first
// few of a long list and how many more, so that a reference stays short.
void NehanyNev(Iro& ki, const Magyarazat& m, Szelet<std::int32_t> nevek) {
  constexpr std::size_t kLegtobb = 4;
  if (nevek.size() <= kLegtobb) {
    Ebbol(ki, m, nevek);
    return;
  }
  Lista(ki, m, Szelet<std::int32_t>(nevek.begin(), kLegtobb - 1));
  ki << " and ";
  ki.Szam(nevek.size() - (kLegtobb - 1));
  ki << " more";
}

// Steps of a chain that an earlier chain, stated first at line `sor`, took
// in the same order: "5-41. as steps 3-39 under line 114 (A60 gives ...
// A96)", what the first of them is from and what the last gives.
void HivatkozasIr(Iro& ki, const Magyarazat& m, const Lepessor& lepesek, const Lepesdarab& darab,
                  std::uint64_t sor) {
  const bool egy = darab.vege - darab.eleje == 1;
  ki << "    ";
  ki.Szam(darab.eleje + 1);
  if (!egy) {
    ki << "-";
    ki.Szam(darab.vege);
  }
  ki << (egy ? ". as step " : ". as steps ");
  ki.Szam(darab.tol + 1);
  if (!egy) {
    ki << "-";
    ki.Szam(darab.tol + (darab.vege - darab.eleje));
  }
  ki << " under line ";
  ki.Szam(sor);
  ki << " (";
  NehanyNev(ki, m, lepesek.Ebbol(darab.eleje));
  ki << (egy ? " gives " : " gives ... ");
  NehanyNev(ki, m, lepesek.Ad(darab.vege - 1));
  ki << ")\n";
}

// The section of the chains; with `miert`, the dependencies behind each step
// that goes outside its scheme.
void LancokIr(Iro& ki, Magyarazat& m, bool miert) {
  ki << "\nPreserved only through a chain of schemes";
  if (m.LancDb() == 0) ki << ": none";
  ki << "\n";
  Lepesnaplo naplo;
  std::vector<std::uint64_t> lancSora;  // per chain split so far, the first line that states it
  for (std::size_t i = 0; i < m.LancDb(); ++i) {
    const std::uint32_t d = m.LancFuggosege(i);
    const std::vector<std::uint64_t> sorok = m.LancSorai(i);
    Sorok(ki, sorok);
    ki << m.FuggosegSzoveg(d);
    ki << "\n";
    lancSora.push_back(sorok.front());
    const Lepessor& lepesek = m.LancLepesei(i);
    for (const Lepesdarab& darab : naplo.Felbont(lepesek)) {
      if (darab.lanc != Lepesdarab::kNincs) {
        HivatkozasIr(ki, m, lepesek, darab, lancSora[darab.lanc]);
        continue;
      }
      const std::size_t j = darab.eleje;
      ki << "    ";
      ki.Szam(j + 1);
      ki << ". in " << m.SemaSzoveg(lepesek.Sema(j)) << " (line ";
      ki.Szam(m.SemaSora(lepesek.Sema(j)));
      ki << "): ";
      Ebbol(ki, m, lepesek.Ebbol(j));
      ki << " gives ";
      Lista(ki, m, lepesek.Ad(j));
      ki << "\n";
      if (miert) MiertIr(ki, m, lepesek.Lepese(j));
    }
  }
}

}  // namespace

void SzovegIr(Magyarazat& m, const SzovegBeallitas& beallitas, std::FILE* kimenet) {
  Iro ki(kimenet);
  Elore lancok;
  if (!beallitas.csakVesztes && lancok.Fajl() != nullptr) {
    Iro elore(lancok.Fajl());
    LancokIr(elore, m, beallitas.miert);
    elore.Urit();
  }
  m.LancokatSzamol();
  const Osszesites& o = m.Osszegzes();
  ki << "Summary\n";
  Szamlalo(ki, "scheme lines", o.semaSor);
  Szamlalo(ki, "dependency lines", o.fuggosegSor);
  Szamlalo(ki, "distinct names", o.nevDb);
  Szamlalo(ki, "trivially preserved", o.trivialis, "(right side within left side)");
  Szamlalo(ki, "inside one scheme", o.semaban);
  Szamlalo(ki, "derived from the projections", o.levezetett);
  Szamlalo(ki, "  of one scheme", o.egySemabol);
  Szamlalo(ki, "  of two or more schemes", o.tobbSemabol);
  Szamlalo(ki, "lost", o.elveszett);
  Cimke(ki, "verdict");
  ki << (o.orzo ? "dependency preserving" : "not dependency preserving") << "\n";
  Cimke(ki, "fdpreserve writes");
  ki << MagyarItelet(o.orzo, beallitas.kodlap) << "\n";
  Cimke(ki, "lossless join");
  ki << HajszaValasz(m) << "\n";
  Cimke(ki, "repair");
  ki << JavitasValasz(m) << "\n";

  ki << "\nLost dependencies";
  if (m.VesztesDb() == 0) ki << ": none";
  ki << "\n";
  for (std::size_t i = 0; i < m.VesztesDb(); ++i) {
    const Vesztes v = m.Vesztett(i);
    Sorok(ki, v.sorok);
    ki << m.FuggosegSzoveg(v.fugg);
    ki << "\n    the schemes give from its left side: ";
    Lista(ki, m, v.z);
    ki << "\n    missing from its right side: ";
    Lista(ki, m, v.hianyzo);
    ki << "\n";
    SorparIr(ki, m, i);
  }

  if (!beallitas.csakVesztes) {
    if (lancok.Fajl() != nullptr) {
      lancok.Atmasol(ki);
    } else {
      LancokIr(ki, m, beallitas.miert);
    }
  }

  const std::vector<Figyelmeztetes>& intesek = m.Figyelmeztetesek();
  ki << "\nWarnings";
  if (intesek.empty()) ki << ": none";
  ki << "\n";
  for (const Figyelmeztetes& f : intesek) Figyelmeztet(ki, m, f);
  HajszaIr(ki, m);
  JavitasIr(ki, m);
  ki.Vege();
}
