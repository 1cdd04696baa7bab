#include "engine.h"

#include <algorithm>
#include <stdexcept>

#include "containment.h"

namespace {

bool Benne(Szelet<std::int32_t> rendezett, std::int32_t a) {
  return std::binary_search(rendezett.begin(), rendezett.end(), a);
}

}  // namespace

Motor::Motor(const Felbontas& felbontas, MotorBeallitas beallitas)
    : f_(felbontas), beallitas_(beallitas), k_(Kerdez(felbontas)) {
  if (beallitas_.vetuletTar == 0) {
    beallitas_.vetuletTar = std::max<std::size_t>(std::size_t{1} << 20, 2 * f_.HalmazTarolt());
  }
  sors_.assign(k_.szabalyok.jobb.Osszes(), Sors::Nyitott);
  if (beallitas_.csakItelet) {
    std::vector<std::uint32_t>().swap(k_.fuggCsoportja);
  } else {
    tanu_.assign(k_.szabalyok.jobb.Osszes(), 0);
  }
  terkep_ = Terkepez(f_, k_.szabalyok);
}

Zteszt& Motor::Standard() {
  if (!zteszt_) {
    zteszt_ = std::make_unique<Zteszt>(f_, k_, terkep_, sors_, beallitas_);
    zteszt_->Allomasokkal(kotegelo_.get());
    // Closures cut to what they seek change which part of a projection a
    // closure stopped midway gives, and so the derivations' chains: only
    // where no derivation will be asked.
    if (beallitas_.csakItelet) zteszt_->Rangsor(&reszek_);
    if (fakent_) zteszt_->Fakent();
  }
  return *zteszt_;
}

Kotegelo& Motor::Bitparhuzamos() {
  // Made when first needed: most inputs never set a left side aside.
  if (!kotegelo_) {
    kotegelo_ =
        std::make_unique<Kotegelo>(k_, sors_, reszek_.osztaly, f_.HalmazTarolt(), beallitas_);
    if (zteszt_) zteszt_->Allomasokkal(kotegelo_.get());
  }
  return *kotegelo_;
}

void Motor::Tartalmaz() {
  if (szakasz_ != Szakasz::kKerdezett) return;
  Tartalmazas(f_, k_, terkep_, beallitas_.utolsoKor, sors_, tanu_);
  szakasz_ = Szakasz::kTartalmazott;
}

void Motor::Alapoz() {
  const Szomszedsag<std::int32_t>& tagok = k_.osztalyTagjai;
  std::size_t legnagyobb = 0;
  for (std::size_t c = 1; c < tagok.Meret(); ++c) {
    if (tagok.Db(c) > tagok.Db(legnagyobb)) legnagyobb = c;
  }
  if (tagok.Meret() == 0 || tagok.Db(legnagyobb) < beallitas_.alapMin) return;
  Standard().Alapoz(legnagyobb);
}

void Motor::Eleresez() {
  const Szabalyok& osz = k_.osztalySzabalyok;
  const Szabalyok& sz = k_.szabalyok;
  // The input's own one-class rules settled inside a scheme: they hold in
  // every projection from the start, so a Z that holds a class holds all it
  // reaches along them. Rules proven or learnt later are left out.
  auto elek = [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      if (osz.bal.Db(g) != 1) continue;
      const std::int32_t c = osz.bal[g][0];
      const std::size_t eleje = osz.jobb.Eleje(g);
      for (std::size_t i = 0; i < osz.jobb.Db(g); ++i) {
        if (sors_[eleje + i] == Sors::Semaban && osz.jobb[g][i] != c) {
          tesz(static_cast<std::size_t>(c), osz.jobb[g][i]);
        }
      }
    }
  };
  // The index takes some 30 bytes per class: only where such rules are not
  // few beside the classes, so that its memory stays within the input's.
  std::size_t db = 0;
  elek([&db](std::size_t, std::int32_t) { ++db; });
  if (db == 0 || db < osz.nevDb / 8) return;
  eleres_ = Elerhetoseg(Szomszedsag<std::int32_t>::Epit(osz.nevDb, elek), beallitas_.utolsoKor);
}

bool Motor::Elerheto(Szelet<std::int32_t> bal, std::int32_t t) {
  // Answers without a closure change which rules later closures meet
  // first, and so the derivations' chains: only where none is asked. Made
  // at the first question that needs it: most inputs never get there.
  if (!beallitas_.csakItelet) return false;
  if (!eleresezve_) {
    eleresezve_ = true;
    Eleresez();
  }
  if (eleres_.Meret() == 0) return false;
  if (!Keresos()) {
    // The searches seldom meet (a chain whose links are mostly other
    // rules): the ranges, made now, answer in a few steps.
    if (!eleres_.Tartomanyos()) eleres_.Tartomanyoz();
    for (std::int32_t c : bal) {
      if (eleres_.Eleri(c, t)) return true;
    }
    return false;
  }
  ++keresve_;
  if (!eleres_.Keres(bal, t, beallitas_.eleresLepes)) return false;
  ++talalva_;
  return true;
}

Motor::Kimenet Motor::Teszt(std::uint32_t g, std::size_t kuszob) {
  const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
  const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
  const Szelet<std::int32_t> balOsztalyai = k_.osztalySzabalyok.bal[g];
  std::vector<std::int32_t> cel;
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    // A name equivalent to one of the left side is in every Z of it, and so
    // is one that a class of the left side reaches inside schemes.
    const auto t = static_cast<std::int32_t>(k_.osztaly[kerdes[i]]);
    if (Benne(balOsztalyai, t) || Elerheto(balOsztalyai, t)) {
      sors_[eleje + i] = Sors::Levezetett;
    } else {
      cel.push_back(kerdes[i]);
    }
  }
  if (cel.empty()) return kMegorzott;
  Zteszt& z = Standard();
  const bool mind =
      z.Osztalyokon(k_.szabalyok.bal[g], Szelet<std::int32_t>(cel.data(), cel.size()), kuszob);
  // The rules may have grown since balOsztalyai was taken.
  z.AlapotJegyez(k_.osztalySzabalyok.bal[g]);
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    if (z.Talalt(k_.osztaly[static_cast<std::size_t>(kerdes[i])])) {
      sors_[eleje + i] = Sors::Levezetett;
    } else if (!z.Tullepve()) {
      sors_[eleje + i] = Sors::Elveszett;
    }
  }
  if (z.Tullepve()) return Szembol(g);
  return mind ? kMegorzott : kElveszett;
}

Motor::Kimenet Motor::Szembol(std::uint32_t g) {
  Kotegelo& kotegelo = Bitparhuzamos();
  const Zteszt& z = *zteszt_;
  const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
  const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
  bool nyitva = false;
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    const auto c = static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(kerdes[i])]);
    if (kotegelo.VanElodje(c, [&z](std::int32_t a) { return z.Alsoban(a); })) {
      sors_[eleje + i] = Sors::Levezetett;
    } else {
      nyitva = true;
    }
  }
  return nyitva ? kHalasztott : kMegorzott;
}

bool Motor::Kotegel() {
  Kotegelo& kotegelo = Bitparhuzamos();
  kotegelo.Allomasoz(reszek_.csoport[felrerakott_[0]]);
  kotegelo.Kotegel(felrerakott_);
  bool orzo = true;
  for (std::size_t j = 0; j < felrerakott_.size(); ++j) {
    if (kotegelo.Beir(j) && Teszt(felrerakott_[j], 0) == kElveszett) orzo = false;
  }
  felrerakott_.clear();
  return orzo;
}

bool Motor::Dont(bool mind) {
  const bool elso = szakasz_ == Szakasz::kKerdezett;
  Tartalmaz();
  // The order first: its graph and search are gone before the closures and
  // the base are made, instead of adding to them at the peak.
  const std::vector<std::uint32_t> sorrend = Sorrend(k_, reszek_);
  if (elso) Alapoz();
  // The tree of left sides changes the order groups fire in, which only the
  // verdict may ignore; after the base, whose closure would build it for
  // nothing (a base keeps the watches).
  if (beallitas_.csakItelet) {
    fakent_ = true;
    if (zteszt_) zteszt_->Fakent();
  }
  bool orzo = true;
  for (std::uint32_t g : sorrend) {
    // Stations pay only where closures are long: not before a left side has
    // been set aside, nor while the searches of the index answer (an ER
    // model's keys: the few left sides set aside walk stretches apart).
    if ((!felrerakott_.empty() || kotegelo_) && !Keresos()) {
      Bitparhuzamos().Allomasoz(reszek_.csoport[g]);
    }
    const Kimenet k = Teszt(g, beallitas_.felretevesKuszob);
    if (k == kHalasztott) {
      felrerakott_.push_back(g);
      if (felrerakott_.size() == 64 && !Kotegel()) orzo = false;
    } else if (k == kElveszett) {
      orzo = false;
    }
    if (!orzo && !mind) return false;
  }
  if (!felrerakott_.empty() && !Kotegel()) orzo = false;
  return orzo;
}

Sors Motor::Sorsa(std::uint32_t d) const {
  if (beallitas_.csakItelet) throw std::logic_error("Motor::Sorsa: only the verdict was kept");
  const Szelet<std::int32_t> bal = f_.Bal(d);
  const Szelet<std::int32_t> jobb = f_.Jobb(d);
  const std::uint32_t g = k_.fuggCsoportja[d];
  const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
  bool trivialis = true, nyitott = false, elveszett = false;
  for (std::int32_t b : jobb) {
    if (Benne(bal, b)) continue;
    trivialis = false;
    const auto i = static_cast<std::size_t>(std::lower_bound(kerdes.begin(), kerdes.end(), b) -
                                            kerdes.begin());
    const Sors s = sors_[k_.szabalyok.jobb.Eleje(g) + i];
    nyitott = nyitott || s == Sors::Nyitott;
    elveszett = elveszett || s == Sors::Elveszett;
  }
  if (trivialis) return Sors::Trivialis;
  if (elveszett) return Sors::Elveszett;
  if (nyitott) return Sors::Nyitott;
  std::vector<std::int32_t> egesz(bal.begin(), bal.end());
  egesz.insert(egesz.end(), jobb.begin(), jobb.end());
  std::sort(egesz.begin(), egesz.end());
  egesz.erase(std::unique(egesz.begin(), egesz.end()), egesz.end());
  return Tarto(f_, terkep_, Szelet<std::int32_t>(egesz.data(), egesz.size())) >= 0
             ? Sors::Semaban
             : Sors::Levezetett;
}

std::vector<std::int32_t> Motor::Z(std::uint32_t d) { return Zhalmaz(f_.Bal(d)); }

std::vector<std::int32_t> Motor::Zhalmaz(Szelet<std::int32_t> x) {
  Tartalmaz();
  Zteszt& z = Standard();
  z.Osztalyokon(x, Szelet<std::int32_t>());
  return z.ZNevei();
}

std::vector<Lepes> Motor::Levezetes(std::uint32_t d) {
  Lepessor sor;
  Levezetes(d, sor);
  std::vector<Lepes> lepesek;
  lepesek.reserve(sor.Db());
  for (std::size_t i = 0; i < sor.Db(); ++i) lepesek.push_back(sor.Lepese(i));
  return lepesek;
}

void Motor::Levezetes(std::uint32_t d, Lepessor& ki) {
  if (beallitas_.csakItelet) throw std::logic_error("Motor::Levezetes: only the verdict was kept");
  Tartalmaz();
  const Szelet<std::int32_t> bal = f_.Bal(d);
  std::vector<std::int32_t> cel;
  f_.Keresett(d, cel);
  if (cel.empty()) {
    ki.Urit();
    return;
  }
  if (!levezeto_) levezeto_ = std::make_unique<Levezeto>(k_, sors_, beallitas_);
  levezeto_->Levezet(Standard(), bal, cel, tanu_, ki);
}
