#include "engine.h"

#include <algorithm>
#include <queue>
#include <stdexcept>
#include <utility>

#include "port.h"

namespace {

bool Benne(Szelet<std::int32_t> rendezett, std::int32_t a) {
  return std::binary_search(rendezett.begin(), rendezett.end(), a);
}

}  // namespace

Motor::Kerdesek Motor::Kerdez(const Felbontas& f) {
  Kerdesek k;
  const std::size_t fuggDb = f.FuggosegDb();
  std::vector<std::uint32_t> halmazCsoportja(f.HalmazDb(), 0);  // + 1; 0: none yet
  std::vector<std::uint32_t> csoportFuggje;  // group -> a dependency with that left side
  k.fuggCsoportja.resize(fuggDb);
  for (std::uint32_t d = 0; d < fuggDb; ++d) {
    std::uint32_t& cs = halmazCsoportja[f.BalHalmaz(d)];
    if (cs == 0) {
      csoportFuggje.push_back(d);
      cs = static_cast<std::uint32_t>(csoportFuggje.size());
    }
    k.fuggCsoportja[d] = cs - 1;
  }
  std::vector<std::uint32_t>().swap(halmazCsoportja);
  const std::size_t csoportDb = csoportFuggje.size();
  k.szabalyok.nevDb = f.Nevek().Meret();
  k.szabalyok.bal = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      for (std::int32_t a : f.Bal(csoportFuggje[g])) tesz(g, a);
    }
  });
  // The questions: per group, the right-side names outside the left side, of
  // all its dependencies, each once. (The raw lists go before the final ones
  // are built: this is the peak of inputs of many small dependencies.)
  std::vector<std::int32_t> tagok;
  std::vector<std::size_t> eleje(csoportDb + 1, 0);
  {
    const auto nyers = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
      for (std::uint32_t d = 0; d < fuggDb; ++d) {
        const Szelet<std::int32_t> bal = f.Bal(d);
        const Szelet<std::int32_t> jobb = f.Jobb(d);
        if (bal.empty() || jobb.empty()) {
          throw std::invalid_argument("Motor: a dependency with an empty side");
        }
        for (std::int32_t b : jobb) {
          if (!Benne(bal, b)) tesz(k.fuggCsoportja[d], b);
        }
      }
    });
    tagok.reserve(nyers.Osszes());
    std::vector<std::int32_t> egy;
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      egy.assign(nyers[g].begin(), nyers[g].end());
      std::sort(egy.begin(), egy.end());
      egy.erase(std::unique(egy.begin(), egy.end()), egy.end());
      tagok.insert(tagok.end(), egy.begin(), egy.end());
      eleje[g + 1] = tagok.size();
    }
  }
  k.szabalyok.jobb = Szomszedsag<std::int32_t>::Epit(csoportDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      for (std::size_t i = eleje[g]; i < eleje[g + 1]; ++i) tesz(g, tagok[i]);
    }
  });
  Osztalyoz(f, k);
  return k;
}

void Motor::Osztalyoz(const Felbontas& f, Kerdesek& k) {
  const Szabalyok& sz = k.szabalyok;
  const std::size_t n = sz.nevDb;
  std::uint32_t osztalyDb = 0;
  k.osztaly.assign(n, 0);
  {
    // The graph of the dependencies with one-name left sides, and its strongly
    // connected parts: names of one part reach each other.
    const auto egyNevu = Szomszedsag<std::int32_t>::Epit(n, [&](auto tesz) {
      for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
        if (sz.bal.Db(g) != 1) continue;
        for (std::int32_t b : sz.jobb[g]) tesz(static_cast<std::size_t>(sz.bal[g][0]), b);
      }
    });
    const std::vector<std::uint32_t> resz = Komponensek(
        n, [&](std::uint32_t v) { return egyNevu.Db(v); },
        [&](std::uint32_t v, std::size_t i) { return egyNevu[v][i]; });
    // Names of one part that share a scheme are equivalent; union-find joins
    // them across schemes.
    std::vector<std::uint32_t> szulo(n);
    for (std::uint32_t a = 0; a < n; ++a) szulo[a] = a;
    auto gyoker = [&szulo](std::uint32_t a) {
      while (szulo[a] != a) a = szulo[a] = szulo[szulo[a]];
      return a;
    };
    std::vector<std::pair<std::uint32_t, std::int32_t>> parok;
    for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
      parok.clear();
      for (std::int32_t a : f.Sema(s)) {
        if (egyNevu.Db(static_cast<std::size_t>(a)) > 0) parok.emplace_back(resz[a], a);
      }
      std::sort(parok.begin(), parok.end());
      for (std::size_t i = 1; i < parok.size(); ++i) {
        if (parok[i].first != parok[i - 1].first) continue;
        const std::uint32_t x = gyoker(static_cast<std::uint32_t>(parok[i - 1].second));
        const std::uint32_t y = gyoker(static_cast<std::uint32_t>(parok[i].second));
        if (x != y) szulo[std::max(x, y)] = std::min(x, y);
      }
    }
    // Classes numbered in the order of their first name.
    for (std::uint32_t a = 0; a < n; ++a) {
      const std::uint32_t r = gyoker(a);
      k.osztaly[a] = r == a ? osztalyDb++ : k.osztaly[r];
    }
  }  // the graph, its parts and the union-find go before the rules over classes
  k.osztalyTagjai = Szomszedsag<std::int32_t>::Epit(osztalyDb, [&](auto tesz) {
    for (std::uint32_t a = 0; a < n; ++a) tesz(k.osztaly[a], static_cast<std::int32_t>(a));
  });
  // The rules over classes: left sides as sets of classes, right sides mapped
  // entry by entry so that positions stay the same.
  Szabalyok& osz = k.osztalySzabalyok;
  osz.nevDb = osztalyDb;
  std::vector<std::int32_t> bal;
  std::vector<std::int32_t> balok;
  balok.reserve(sz.bal.Osszes());
  std::vector<std::size_t> eleje(sz.bal.Meret() + 1, 0);
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    bal.clear();
    for (std::int32_t a : sz.bal[g]) bal.push_back(static_cast<std::int32_t>(k.osztaly[a]));
    std::sort(bal.begin(), bal.end());
    bal.erase(std::unique(bal.begin(), bal.end()), bal.end());
    balok.insert(balok.end(), bal.begin(), bal.end());
    eleje[g + 1] = balok.size();
  }
  osz.bal = Szomszedsag<std::int32_t>::Epit(sz.bal.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      for (std::size_t i = eleje[g]; i < eleje[g + 1]; ++i) tesz(g, balok[i]);
    }
  });
  osz.jobb = Szomszedsag<std::int32_t>::Epit(sz.jobb.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.jobb.Meret(); ++g) {
      for (std::int32_t b : sz.jobb[g]) tesz(g, static_cast<std::int32_t>(k.osztaly[b]));
    }
  });
}

Motor::Motor(const Felbontas& felbontas, MotorBeallitas beallitas)
    : f_(felbontas),
      beallitas_(beallitas),
      n_(felbontas.Nevek().Meret()),
      k_(Kerdez(felbontas)),
      vetKulcs_(HasitoKulcs{0x6a09e667f3bcc908ULL ^ n_, 0xbb67ae8584caa73bULL}) {
  const Szabalyok& sz = k_.szabalyok;
  const std::size_t semaDb = f_.SemaDb();
  if (beallitas_.vetuletTar == 0) {
    beallitas_.vetuletTar = std::max<std::size_t>(std::size_t{1} << 20, 2 * f_.HalmazTarolt());
  }
  sors_.assign(sz.jobb.Osszes(), Sors::Nyitott);
  if (beallitas_.csakItelet) {
    std::vector<std::uint32_t>().swap(k_.fuggCsoportja);
  } else {
    tanu_.assign(sz.jobb.Osszes(), 0);
  }
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    if (f_.Sema(s).empty()) throw std::invalid_argument("Motor: a scheme without names");
  }
  nevSemai_ = Szomszedsag<std::uint32_t>::Epit(n_, [&](auto tesz) {
    for (std::uint32_t s = 0; s < semaDb; ++s) {
      for (std::int32_t a : f_.Sema(s)) tesz(static_cast<std::size_t>(a), s);
    }
  });
  balon_.assign(n_, false);
  jobbon_.assign(n_, false);
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    if (sz.jobb[g].empty()) continue;  // gives nothing, starts nothing
    for (std::int32_t a : sz.bal[g]) balon_[static_cast<std::size_t>(a)] = true;
  }
  for (std::size_t i = 0; i < sz.jobb.Osszes(); ++i) {
    jobbon_[static_cast<std::size_t>(sz.jobb.Tag(i))] = true;
  }
  semaJobbDb_.assign(semaDb, 0);
  for (std::uint32_t s = 0; s < semaDb; ++s) {
    for (std::int32_t a : f_.Sema(s)) semaJobbDb_[s] += jobbon_[static_cast<std::size_t>(a)];
  }
}

void Motor::Felkeszul() {
  if (also_) return;
  const std::size_t semaDb = f_.SemaDb();
  also_ = std::make_unique<Lezaro>(k_.osztalySzabalyok, beallitas_.utolsoKor);
  teljes_ = std::make_unique<Lezaro>(k_.szabalyok, beallitas_.utolsoKor);
  cel_ = Jelolo(n_, beallitas_.utolsoKor);
  semaErintve_ = Jelolo(semaDb, beallitas_.utolsoKor);
  sorban_ = Jelolo(semaDb, beallitas_.utolsoKor);
  zElso_.assign(semaDb, 0);
  zUtolso_.assign(semaDb, 0);
  zJobbDb_.assign(semaDb, 0);
}

void Motor::Tanul(const std::vector<std::int32_t>& t, Szelet<std::int32_t> ad) {
  if (ad.empty() || tanult_ >= beallitas_.vetuletTar) return;
  Szabalyok& osz = k_.osztalySzabalyok;
  bal_.clear();
  for (std::int32_t a : t)
    bal_.push_back(static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(a)]));
  std::sort(bal_.begin(), bal_.end());
  bal_.erase(std::unique(bal_.begin(), bal_.end()), bal_.end());
  if (bal_.empty()) return;  // what the empty set gives is in every Z anyway
  jobb_.clear();
  for (std::int32_t b : ad) {
    const auto c = static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(b)]);
    if (!std::binary_search(bal_.begin(), bal_.end(), c)) jobb_.push_back(c);
  }
  std::sort(jobb_.begin(), jobb_.end());
  jobb_.erase(std::unique(jobb_.begin(), jobb_.end()), jobb_.end());
  if (jobb_.empty()) return;
  tanult_ += bal_.size() + jobb_.size();
  osz.bal.Hozzafuz(bal_.data(), bal_.data() + bal_.size());
  osz.jobb.Hozzafuz(jobb_.data(), jobb_.data() + jobb_.size());
  also_->UjCsoport();
}

bool Motor::SemabanVan(std::uint32_t s, std::int32_t a) const { return Benne(f_.Sema(s), a); }

std::int64_t Motor::Tarto(Szelet<std::int32_t> w) const {
  std::int32_t ritka = w[0];
  for (std::int32_t a : w) {
    if (nevSemai_.Db(static_cast<std::size_t>(a)) < nevSemai_.Db(static_cast<std::size_t>(ritka))) {
      ritka = a;
    }
  }
  for (std::uint32_t s : nevSemai_[static_cast<std::size_t>(ritka)]) {
    if (f_.Sema(s).size() < w.size()) continue;
    bool mindBenne = true;
    for (std::int32_t a : w) {
      if (a != ritka && !SemabanVan(s, a)) {
        mindBenne = false;
        break;
      }
    }
    if (mindBenne) return s;
  }
  return -1;
}

void Motor::Tartalmazas() {
  tartalmazasKesz_ = true;
  const Szabalyok& sz = k_.szabalyok;
  Jelolo semaJel(f_.SemaDb(), beallitas_.utolsoKor);  // schemes holding the left side
  for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
    const Szelet<std::int32_t> kerdes = sz.jobb[g];
    if (kerdes.empty()) continue;
    const Szelet<std::int32_t> bal = sz.bal[g];
    const std::size_t eleje = sz.jobb.Eleje(g);
    // The schemes holding the whole left side, found from its rarest name.
    semaJel.Urit();
    jeloltek_.clear();
    std::int32_t ritka = bal[0];
    for (std::int32_t a : bal) {
      if (nevSemai_.Db(static_cast<std::size_t>(a)) <
          nevSemai_.Db(static_cast<std::size_t>(ritka))) {
        ritka = a;
      }
    }
    for (std::uint32_t s : nevSemai_[static_cast<std::size_t>(ritka)]) {
      bool mindBenne = f_.Sema(s).size() > bal.size();
      for (std::size_t j = 0; mindBenne && j < bal.size(); ++j) {
        mindBenne = bal[j] == ritka || SemabanVan(s, bal[j]);
      }
      if (mindBenne) {
        semaJel.Betesz(s);
        jeloltek_.push_back(s);
      }
    }
    if (jeloltek_.empty()) continue;
    for (std::size_t i = 0; i < kerdes.size(); ++i) {
      const std::int32_t b = kerdes[i];
      const Szelet<std::uint32_t> semai = nevSemai_[static_cast<std::size_t>(b)];
      std::int64_t tanu = -1;
      if (semai.size() <= jeloltek_.size()) {
        for (std::uint32_t s : semai) {
          if (semaJel.Benne(s)) {
            tanu = s;
            break;
          }
        }
      } else {
        for (std::uint32_t s : jeloltek_) {
          if (SemabanVan(s, b)) {
            tanu = s;
            break;
          }
        }
      }
      if (tanu >= 0) {
        sors_[eleje + i] = Sors::Semaban;
        if (!tanu_.empty()) tanu_[eleje + i] = static_cast<std::uint32_t>(tanu);
      }
    }
  }
}

std::vector<std::uint32_t> Motor::Sorrend() {
  // The strongly connected parts of the graph of classes (0..c-1) and groups
  // (c..): class -> the groups whose left side holds it, group -> the classes
  // of its question names. Parts come sinks first.
  const Szabalyok& osz = k_.osztalySzabalyok;
  const std::size_t c = osz.nevDb;
  const std::size_t csoportDb = k_.szabalyok.bal.Meret();  // not the rules learnt since
  const auto osztalyCsoportjai = Szomszedsag<std::uint32_t>::Epit(c, [&](auto tesz) {
    for (std::uint32_t g = 0; g < csoportDb; ++g) {
      if (osz.jobb[g].empty()) continue;
      for (std::int32_t a : osz.bal[g]) tesz(static_cast<std::size_t>(a), g);
    }
  });
  const std::vector<std::uint32_t> resz = Komponensek(
      c + csoportDb,
      [&](std::uint32_t v) { return v < c ? osztalyCsoportjai.Db(v) : osz.jobb.Db(v - c); },
      [&](std::uint32_t v, std::size_t i) -> std::uint32_t {
        if (v < c) return static_cast<std::uint32_t>(c + osztalyCsoportjai[v][i]);
        return static_cast<std::uint32_t>(osz.jobb[v - c][i]);
      });
  osztalyResze_.assign(resz.begin(), resz.begin() + static_cast<std::ptrdiff_t>(c));
  csoportResze_.assign(resz.begin() + static_cast<std::ptrdiff_t>(c), resz.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> parok;
  parok.reserve(csoportDb);
  for (std::uint32_t g = 0; g < csoportDb; ++g) parok.emplace_back(resz[c + g], g);
  std::sort(parok.begin(), parok.end());
  std::vector<std::uint32_t> sorrend;
  sorrend.reserve(csoportDb);
  for (const auto& par : parok) sorrend.push_back(par.second);
  return sorrend;
}

Szelet<std::int32_t> Motor::Vetit(std::uint32_t s, const std::vector<std::int32_t>& t,
                                  bool teljesen) {
  if (vetTar_.size() + vetKulcs_.Tarolt() > beallitas_.vetuletTar || vetTar_.size() >= kKesz) {
    vetKulcs_.Urit();
    vetTar_.clear();
    vetHely_.clear();
  }
  kulcs_.assign(1, static_cast<std::int32_t>(s));
  kulcs_.insert(kulcs_.end(), t.begin(), t.end());
  bool uj = false;
  const std::uint32_t k = vetKulcs_.Felvesz(kulcs_.data(), kulcs_.size(), &uj);
  if (!uj && ((vetHely_[k].db & kKesz) != 0 || !teljesen)) {
    vetHianyos_ = (vetHely_[k].db & kKesz) == 0;
    return Szelet<std::int32_t>(vetTar_.data() + vetHely_[k].eleje, vetHely_[k].db & ~kKesz);
  }
  // The closure is found once a name of s that some question asks is
  // reached for every such name outside t: nothing else of s can be derived.
  std::size_t cel = semaJobbDb_[s];
  for (std::int32_t a : t) cel -= jobbon_[static_cast<std::size_t>(a)];
  const Szelet<std::int32_t> sema = f_.Sema(s);
  // The names of s in the closure so far, t left out, and how many of them
  // some question asks (the start set and the base may hold others).
  std::size_t talaltKerdezett = 0;
  auto vesz = [&](std::int32_t a) {
    talalt_.push_back(a);
    talaltKerdezett += jobbon_[static_cast<std::size_t>(a)];
  };
  auto gyujt = [&] {
    talalt_.clear();
    talaltKerdezett = 0;
    if (teljes_->AlapBent() || sema.size() <= teljes_->Tagok().size()) {
      for (std::int32_t a : sema) {
        if (teljes_->Benne(a) && !std::binary_search(t.begin(), t.end(), a)) vesz(a);
      }
    } else {
      for (std::int32_t a : teljes_->Tagok()) {
        if (SemabanVan(s, a) && !std::binary_search(t.begin(), t.end(), a)) vesz(a);
      }
    }
  };
  talalt_.clear();
  if (teljesKezdett_ && teljesKezdo_ == t) {
    gyujt();  // resume the closure of the same start set, which an earlier scheme began
  } else {
    teljes_->Kezd();
    for (std::int32_t a : t) teljes_->Tesz(a);
    teljesKezdo_ = t;
    teljesKezdett_ = true;
    if (teljes_->AlapBent()) gyujt();
  }
  // Most projections find what they give within a few steps of t; the
  // closure past that (to the end, whenever s holds a name that t does not
  // give) is paid only when a test needs it.
  bool kesz = true;
  if (talaltKerdezett < cel) {
    bool alapBent = teljes_->AlapBent();
    const std::size_t keret = teljesen ? 0 : beallitas_.vetitesKeret;
    std::size_t lepes = 0;
    const bool megallt =
        teljes_->Fut([](std::size_t) { return true; },
                     [&](std::int32_t b, std::size_t) {
                       if (!alapBent && teljes_->AlapBent()) {
                         alapBent = true;  // the base came in: its names of s too
                         gyujt();
                       } else if (SemabanVan(s, b)) {
                         vesz(b);
                       }
                       return talaltKerdezett >= cel || (keret > 0 && ++lepes >= keret);
                     });
    kesz = !megallt || talaltKerdezett >= cel;
  }
  std::sort(talalt_.begin(), talalt_.end());
  // At most the names of s, and the cache is emptied before vetTar_ reaches kKesz.
  const VetHely hely{static_cast<std::uint32_t>(vetTar_.size()),
                     static_cast<std::uint32_t>(talalt_.size()) | (kesz ? kKesz : 0)};
  vetTar_.insert(vetTar_.end(), talalt_.begin(), talalt_.end());
  if (uj) {
    vetHely_.push_back(hely);
  } else {
    vetHely_[k] = hely;
  }
  vetHianyos_ = !kesz;
  return Szelet<std::int32_t>(vetTar_.data() + hely.eleje, talalt_.size());
}

template <typename Szabaly, typename Naplo, typename Vetites>
bool Motor::Zteszt(Lezaro& also, bool osztalyos, Szelet<std::int32_t> kezdo,
                   Szelet<std::int32_t> cel, Szabaly szabaly, Naplo naplo, Vetites vetites,
                   std::size_t keret) {
  Felkeszul();
  tullepve_ = false;
  // The lower bound's nodes: classes, or names.
  auto csucs = [&](std::int32_t a) {
    return osztalyos ? static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(a)]) : a;
  };
  cel_.Urit();
  std::size_t hiany = 0;
  for (std::int32_t b : cel) hiany += cel_.Betesz(static_cast<std::size_t>(csucs(b)));
  const bool vegig = hiany == 0;
  semaErintve_.Urit();
  zLanc_.clear();
  erintett_.clear();
  sorban_.Urit();
  varo_.clear();
  hianyosak_.clear();
  konyvelendo_.clear();
  // Z's bookkeeping per scheme starts once the lower bound is exhausted: most
  // tests end before, and then it would be wasted.
  bool konyvel = false;
  bool alapKezelve = false;    // the base came in, and what it brought is accounted for
  std::int64_t aktualis = -1;  // the scheme whose projection is being added
  // Adds to Z ∩ R the names of scheme s that are in Z only through the base
  // (they never enter Z one by one, so konyvelNev never sees them).
  auto zbe = [&](std::uint32_t s, std::int32_t x) {
    zLanc_.push_back(Szem{x, 0});
    const auto uj = static_cast<std::uint32_t>(zLanc_.size());
    if (zUtolso_[s] == 0) {
      zElso_[s] = uj;
    } else {
      zLanc_[zUtolso_[s] - 1].kovetkezo = uj;
    }
    zUtolso_[s] = uj;
  };
  auto alapResz = [&](std::uint32_t s) {
    for (std::int32_t x : f_.Sema(s)) {
      const auto xi = static_cast<std::size_t>(x);
      const std::int32_t v = csucs(x);
      if (!alapOsztaly_[static_cast<std::size_t>(v)] || also.Elert(v)) continue;
      zJobbDb_[s] += jobbon_[xi];
      if (balon_[xi]) zbe(s, x);
    }
  };
  auto konyvelNev = [&](std::int32_t x) {
    const auto xi = static_cast<std::size_t>(x);
    for (std::uint32_t s : nevSemai_[xi]) {
      if (semaErintve_.Betesz(s)) {
        zElso_[s] = zUtolso_[s] = 0;
        if (!semaAllapot_.empty()) semaAllapot_[s] = 0;
        erintett_.push_back(s);
        zJobbDb_[s] = 0;
        if (also.AlapBent()) alapResz(s);
      }
      zJobbDb_[s] += jobbon_[xi];
      // Only a name that starts a rule can make a projection give more.
      if (balon_[xi]) {
        zbe(s, x);
        if (s != aktualis && sorban_.Betesz(s)) varo_.push_back(s);
      }
    }
  };
  auto konyvelj = [&](std::int32_t v) {
    if (!osztalyos) return konyvelNev(v);
    for (std::int32_t x : k_.osztalyTagjai[static_cast<std::size_t>(v)]) konyvelNev(x);
  };
  // Called for every node entering Z; true once nothing is sought any more.
  auto belep = [&](std::int32_t v, std::int64_t eredet) {
    naplo(v, eredet);
    if (osztalyos && !alapKezelve && also.AlapBent() && alapKivalto_[static_cast<std::size_t>(v)]) {
      alapKezelve = true;
      // The base came in whole: the names sought in it are found, and the
      // schemes already met are looked over again.
      for (std::int32_t b : cel) {
        const auto c = static_cast<std::size_t>(csucs(b));
        if (!vegig && cel_.Benne(c) && alapOsztaly_[c]) {
          cel_.Kivesz(c);
          if (--hiany == 0) return true;
        }
      }
      if (konyvel) {
        for (std::uint32_t s : erintett_) {
          alapResz(s);
          if (s != aktualis && sorban_.Betesz(s)) varo_.push_back(s);
        }
      }
    }
    if (osztalyos && !vegig && hiany <= kBazisKerdes && !bazisa_.empty() &&
        bazisa_[static_cast<std::size_t>(v)] >= 0) {
      // A base: the names sought in its Z are found.
      const std::int32_t bazis = bazisa_[static_cast<std::size_t>(v)];
      for (std::int32_t b : cel) {
        const auto c = static_cast<std::size_t>(csucs(b));
        if (cel_.Benne(c) && BazisBenne(bazis, c)) {
          cel_.Kivesz(c);
          if (--hiany == 0) return true;
        }
      }
    }
    // Booked only when the lower bound has run dry: a test that the
    // lower bound then ends needs no books of what it reached.
    if (konyvel) konyvelendo_.push_back(v);
    if (vegig || !cel_.Benne(static_cast<std::size_t>(v))) return false;
    cel_.Kivesz(static_cast<std::size_t>(v));
    return --hiany == 0;
  };
  also.Kezd();
  for (std::int32_t a : kezdo) {
    if (also.Tesz(csucs(a)) && belep(csucs(a), kBalbol)) return true;
  }
  std::int64_t vetitesSzama = 0;
  std::size_t fej = 0;
  std::size_t elert = 0;
  std::size_t celzott = 0;  // names of schemes looked over by the targeted projections
  for (;;) {
    if (also.Fut(szabaly, [&](std::int32_t v, std::size_t poz) {
          if (keret > 0 && !konyvel && ++elert > keret) {
            tullepve_ = true;
            return true;
          }
          return belep(v, static_cast<std::int64_t>(poz));
        })) {
      return !tullepve_;
    }
    if (!konyvel && celzott < beallitas_.celzottKeret) {
      // Before the whole standard test: the last step of a derivation is a
      // projection onto a scheme that holds the name sought. Try those
      // schemes from what Z holds now, which needs no bookkeeping of Z.
      bool adott = false;
      for (std::size_t i = 0; i < cel.size() && celzott < beallitas_.celzottKeret; ++i) {
        const std::int32_t b = cel[i];
        if (vegig || !cel_.Benne(static_cast<std::size_t>(csucs(b)))) continue;
        for (std::uint32_t s : nevSemai_[static_cast<std::size_t>(b)]) {
          const Szelet<std::int32_t> sema = f_.Sema(s);
          celzott += sema.size();
          t_.clear();
          for (std::int32_t x : sema) {
            if (balon_[static_cast<std::size_t>(x)] && also.Benne(csucs(x))) t_.push_back(x);
          }
          // Only part of it, maybe: the full walk below projects s again.
          const Szelet<std::int32_t> ad = Vetit(s, t_, false);
          if (osztalyos) Tanul(t_, ad);
          const std::int64_t eredet = -(vetitesSzama + 1);
          bool ebbol = false;
          for (std::int32_t y : ad) {
            if (!also.Tesz(csucs(y))) continue;
            if (!ebbol) {
              ++vetitesSzama;
              vetites(s, t_);
            }
            ebbol = adott = true;
            if (belep(csucs(y), eredet)) return true;
          }
          if (!cel_.Benne(static_cast<std::size_t>(csucs(b))) ||
              celzott >= beallitas_.celzottKeret) {
            break;
          }
        }
      }
      if (adott) continue;  // the lower bound goes on from the new names
    }
    if (!konyvel) {
      konyvel = true;
      for (std::int32_t v : also.Tagok()) konyvelj(v);
    }
    auto konyveld = [&] {
      for (std::int32_t v : konyvelendo_) konyvelj(v);
      konyvelendo_.clear();
    };
    konyveld();
    bool adott = false;
    while (!adott && fej < varo_.size()) {
      const std::uint32_t s = varo_[fej++];
      sorban_.Kivesz(s);
      if (zJobbDb_[s] == semaJobbDb_[s]) continue;  // Z holds all that s could give
      t_.clear();
      for (std::uint32_t i = zElso_[s]; i != 0; i = zLanc_[i - 1].kovetkezo) {
        t_.push_back(zLanc_[i - 1].nev);
      }
      std::sort(t_.begin(), t_.end());
      const bool teljesen = !semaAllapot_.empty() && (semaAllapot_[s] & kTeljesKell) != 0;
      const Szelet<std::int32_t> ad = Vetit(s, t_, teljesen);
      if (vetHianyos_ && semaAllapot_.empty()) semaAllapot_.assign(f_.SemaDb(), 0);
      if (!vetHianyos_) {
        if (!semaAllapot_.empty())
          semaAllapot_[s] = 0;  // a projection from a larger Z holds the part before
      } else if (semaAllapot_[s] == 0) {
        semaAllapot_[s] = kHianyos;
        hianyosak_.push_back(s);
      }
      if (osztalyos) Tanul(t_, ad);
      aktualis = s;
      const std::int64_t eredet = -(vetitesSzama + 1);
      for (std::int32_t b : ad) {
        if (!also.Tesz(csucs(b))) continue;
        if (!adott) {
          ++vetitesSzama;
          vetites(s, t_);
        }
        adott = true;
        if (belep(csucs(b), eredet)) return true;
      }
      konyveld();
      aktualis = -1;
    }
    if (adott) continue;
    // Nothing more follows from the projections as far as they went: the
    // schemes projected only in part are projected whole, and the test ends
    // only when nothing follows from those either.
    bool ujra = false;
    for (std::uint32_t s : hianyosak_) {
      if (semaAllapot_[s] != kHianyos) continue;
      semaAllapot_[s] = kTeljesKell;
      if (sorban_.Betesz(s)) varo_.push_back(s);
      ujra = true;
    }
    hianyosak_.clear();
    if (!ujra) return false;
  }
}

Motor::Kimenet Motor::Teszt(std::uint32_t g, std::size_t keret) {
  const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
  const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
  const Szelet<std::int32_t> balOsztalyai = k_.osztalySzabalyok.bal[g];
  std::vector<std::int32_t> cel;
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    // A name equivalent to one of the left side is in every Z of it.
    if (Benne(balOsztalyai, static_cast<std::int32_t>(k_.osztaly[kerdes[i]]))) {
      sors_[eleje + i] = Sors::Levezetett;
    } else {
      cel.push_back(kerdes[i]);
    }
  }
  if (cel.empty()) return kMegorzott;
  Felkeszul();
  const bool mind = Zteszt(
      *also_, true, k_.szabalyok.bal[g], Szelet<std::int32_t>(cel.data(), cel.size()),
      [this](std::size_t poz) { return Hasznalhato(poz); }, [](std::int32_t, std::int64_t) {},
      [](std::uint32_t, const std::vector<std::int32_t>&) {}, keret);
  const Szelet<std::int32_t> balOsztalyaiMost = k_.osztalySzabalyok.bal[g];  // rules may have grown
  if (also_->AlapBent() && balOsztalyaiMost.size() == 1) {
    // This class's Z holds the base: so does the Z of every later closure
    // that reaches the class.
    alapKivalto_[static_cast<std::size_t>(balOsztalyaiMost[0])] = true;
  }
  // A name sought is found when its class is in the lower bound, or when a
  // base reached holds it (it is then no longer sought).
  auto talalt = [&](std::int32_t b) {
    const auto c = k_.osztaly[static_cast<std::size_t>(b)];
    return also_->Benne(static_cast<std::int32_t>(c)) || !cel_.Benne(c);
  };
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    if (talalt(kerdes[i])) {
      sors_[eleje + i] = Sors::Levezetett;
    } else if (!tullepve_) {
      sors_[eleje + i] = Sors::Elveszett;
    }
  }
  if (tullepve_) return kHalasztott;
  return mind ? kMegorzott : kElveszett;
}

void Motor::KotegKeszit() {
  if (kotegKesz_) return;
  // Made when first needed: most inputs never set a left side aside.
  kotegKesz_ = true;
  const Szabalyok& osz = k_.osztalySzabalyok;
  osztalyCsoportjai_ = Szomszedsag<std::uint32_t>::Epit(osz.nevDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < osz.bal.Meret(); ++g) {
      if (osz.jobb[g].empty()) continue;
      for (std::int32_t c : osz.bal[g]) tesz(static_cast<std::size_t>(c), g);
    }
  });
  kotegCsoportDb_ = osz.bal.Meret();
  kesoiElso_.assign(osz.nevDb, kNincsKesoi);
  kotegMaszk_.resize(osz.nevDb);
  kotegMaszkJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  kotegSorban_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  kotegTuzJel_ = Jelolo(osz.bal.Meret(), beallitas_.utolsoKor);
  kotegCel_.resize(osz.nevDb);
  kotegCelJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
}

template <typename Kezd, typename Uj, typename Kifejt>
void Motor::Atfut(std::uint64_t& aktiv, Kezd kezd, Uj uj, Kifejt kifejt) {
  const Szabalyok& osz = k_.osztalySzabalyok;
  // Rules learnt since the lists of the classes were made join them here.
  for (; kotegCsoportDb_ < osz.bal.Meret(); ++kotegCsoportDb_) {
    const auto h = static_cast<std::uint32_t>(kotegCsoportDb_);
    if (osz.jobb[h].empty()) continue;
    for (std::int32_t c : osz.bal[h]) {
      const auto ci = static_cast<std::size_t>(c);
      kesoi_.push_back({h, kesoiElso_[ci]});
      kesoiElso_[ci] = static_cast<std::uint32_t>(kesoi_.size() - 1);
    }
  }
  kotegTuz_.resize(osz.bal.Meret());
  kotegTuzJel_.Meretez(osz.bal.Meret());
  kotegMaszkJel_.Urit();
  kotegTuzJel_.Urit();
  kotegSorban_.Urit();
  // Classes wait in a heap by their strongly connected part, sources first
  // (edges lead to parts of the same or a lower number), so that a class is
  // mostly looked at once, after everything that leads to it.
  using Varo = std::pair<std::uint32_t, std::int32_t>;
  std::priority_queue<Varo> varo;
  auto tesz = [&](std::int32_t c, std::uint64_t bitek) {
    const auto ci = static_cast<std::size_t>(c);
    if (kotegMaszkJel_.Betesz(ci)) kotegMaszk_[ci] = 0;
    const std::uint64_t ujBitek = bitek & aktiv & ~kotegMaszk_[ci];
    if (ujBitek == 0) return;
    kotegMaszk_[ci] |= ujBitek;
    uj(c, ujBitek);
    if (kotegSorban_.Betesz(ci)) varo.emplace(osztalyResze_[ci], c);
  };
  auto tuzel = [&](std::uint32_t h, std::uint64_t bitek) {
    if (kotegTuzJel_.Betesz(h)) kotegTuz_[h] = 0;
    const std::uint64_t ujBitek = bitek & ~kotegTuz_[h];
    if (ujBitek == 0) return;
    kotegTuz_[h] |= ujBitek;
    const Szelet<std::int32_t> jobb = osz.jobb[h];
    const std::size_t eleje = osz.jobb.Eleje(h);
    for (std::size_t i = 0; i < jobb.size(); ++i) {
      if (Hasznalhato(eleje + i)) tesz(jobb[i], ujBitek);
    }
  };
  kezd(tesz);
  while (!varo.empty() && aktiv != 0) {
    const std::int32_t c = varo.top().second;
    varo.pop();
    kotegSorban_.Kivesz(static_cast<std::size_t>(c));
    if ((kotegMaszk_[static_cast<std::size_t>(c)] & aktiv) == 0 || !kifejt(c)) continue;
    auto nez = [&](std::uint32_t h) {
      std::uint64_t bitek = aktiv;
      for (std::int32_t u : osz.bal[h]) {
        const auto ui = static_cast<std::size_t>(u);
        bitek &= kotegMaszkJel_.Benne(ui) ? kotegMaszk_[ui] : 0;
        if (bitek == 0) return;
      }
      tuzel(h, bitek);
    };
    for (std::uint32_t h : osztalyCsoportjai_[static_cast<std::size_t>(c)]) nez(h);
    for (std::uint32_t i = kesoiElso_[static_cast<std::size_t>(c)]; i != kNincsKesoi;
         i = kesoi_[i].kovetkezo) {
      nez(kesoi_[i].csoport);
    }
  }
}

void Motor::Bazisoz(std::uint32_t resz) {
  KotegKeszit();
  const std::size_t c = k_.osztalySzabalyok.nevDb;
  if (!bazisValasztva_) {
    bazisValasztva_ = true;
    bazisa_.assign(c, -1);
    if (c == 0 || c < beallitas_.bazisMin) return;
    bazisSzo_ = (c + 63) / 64;
    const std::size_t tar = beallitas_.bazisTar > 0
                                ? beallitas_.bazisTar
                                : std::max<std::size_t>(std::size_t{1} << 16, f_.HalmazTarolt());
    // The classes that start a rule, spread evenly over the parts.
    std::vector<std::pair<std::uint32_t, std::int32_t>> jelolt;
    for (std::size_t x = 0; x < c; ++x) {
      if (osztalyCsoportjai_.Db(x) > 0) jelolt.emplace_back(osztalyResze_[x], x);
    }
    std::sort(jelolt.begin(), jelolt.end());
    const std::size_t m = std::min(jelolt.size(), tar / bazisSzo_);
    for (std::size_t i = 0; i < m; ++i)
      bazisJelolt_.push_back(jelolt[i * jelolt.size() / m].second);
    // Making the bases may cost some passes over the rules (a batch of 64
    // walks from its classes to the bases made before, and where every class
    // leads to several others that walk reaches far: a synthesis of a
    // million dependencies takes about 35), and a few over the words they
    // take; beyond that the rest are not made, and the tests above them walk
    // as far as they would without bases.
    const Szabalyok& osz = k_.osztalySzabalyok;
    bazisMunka_ = 64 * (osz.bal.Osszes() + osz.jobb.Osszes() + c) + 16 * m * bazisSzo_;
  }
  auto kesz = [&](std::size_t i) {
    return osztalyResze_[static_cast<std::size_t>(bazisJelolt_[i])] < resz;
  };
  std::vector<std::int32_t> uj;
  while (bazisKesz_ < bazisJelolt_.size() && bazisMunka_ > 0) {
    uj.clear();
    while (uj.size() < 64 && bazisKesz_ < bazisJelolt_.size() && kesz(bazisKesz_)) {
      uj.push_back(bazisJelolt_[bazisKesz_++]);
    }
    if (uj.empty()) return;
    const std::size_t elso = bazisZ_.size() / bazisSzo_;
    bazisZ_.resize(bazisZ_.size() + uj.size() * bazisSzo_, 0);
    std::uint64_t aktiv = uj.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << uj.size()) - 1;
    std::size_t munka = 0;
    std::vector<std::uint32_t> erintett;
    Atfut(
        aktiv,
        [&](auto tesz) {
          for (std::size_t j = 0; j < uj.size(); ++j) tesz(uj[j], std::uint64_t{1} << j);
        },
        [&](std::int32_t x, std::uint64_t bitek) {
          ++munka;
          if (bitek == kotegMaszk_[static_cast<std::size_t>(x)]) {
            erintett.push_back(static_cast<std::uint32_t>(x));
          }
        },
        [&](std::int32_t x) {
          const auto xi = static_cast<std::size_t>(x);
          munka += osztalyCsoportjai_.Db(xi) + 1;
          // A class that a base brought in is not walked: that base's Z
          // holds what it gives (as far as a lower bound does).
          std::uint64_t& maszk = kotegMaszk_[xi];
          for (std::uint64_t bitek = maszk & aktiv; bitek != 0; bitek &= bitek - 1) {
            const auto j = static_cast<std::size_t>(ElsoBit(bitek));
            if (BazisBenne(static_cast<std::int32_t>(elso + j), xi)) {
              maszk &= ~(std::uint64_t{1} << j);
            }
          }
          const std::int32_t b = bazisa_[xi];
          if (b >= 0) {
            // A base made before: its Z comes in whole, instead of a walk.
            const std::uint64_t* innen = &bazisZ_[static_cast<std::size_t>(b) * bazisSzo_];
            for (std::uint64_t bitek = maszk & aktiv; bitek != 0; bitek &= bitek - 1) {
              const std::size_t i = elso + static_cast<std::size_t>(ElsoBit(bitek));
              std::uint64_t* ide = &bazisZ_[i * bazisSzo_];
              for (std::size_t w = 0; w < bazisSzo_; ++w) ide[w] |= innen[w];
              munka += bazisSzo_;
            }
            maszk &= ~aktiv;
          }
          return (maszk & aktiv) != 0;
        });
    for (std::uint32_t x : erintett) {
      for (std::uint64_t bitek = kotegMaszk_[x]; bitek != 0; bitek &= bitek - 1) {
        const std::size_t i = elso + static_cast<std::size_t>(ElsoBit(bitek));
        bazisZ_[i * bazisSzo_ + x / 64] |= std::uint64_t{1} << (x % 64);
      }
    }
    for (std::size_t j = 0; j < uj.size(); ++j) {
      bazisa_[static_cast<std::size_t>(uj[j])] = static_cast<std::int32_t>(elso + j);
    }
    bazisMunka_ = munka >= bazisMunka_ ? 0 : bazisMunka_ - munka;
  }
}

bool Motor::Kotegel() {
  KotegKeszit();
  if (!felrerakott_.empty()) Bazisoz(csoportResze_[felrerakott_[0]]);
  const std::size_t db = felrerakott_.size();
  std::uint64_t aktiv = db == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << db) - 1;
  // The questions: per closure the classes it seeks, per class which
  // closures seek it; a closure whose questions are all answered stops.
  kotegCelJel_.Urit();
  std::size_t nyitott[64];
  for (std::size_t j = 0; j < db; ++j) {
    const std::uint32_t g = felrerakott_[j];
    const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
    const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
    kotegCelok_[j].clear();
    for (std::size_t i = 0; i < kerdes.size(); ++i) {
      if (sors_[eleje + i] != Sors::Nyitott) continue;
      const auto t = static_cast<std::size_t>(k_.osztaly[kerdes[i]]);
      if (kotegCelJel_.Betesz(t)) kotegCel_[t] = 0;
      if ((kotegCel_[t] >> j & 1) != 0) continue;
      kotegCel_[t] |= std::uint64_t{1} << j;
      kotegCelok_[j].push_back(static_cast<std::int32_t>(t));
    }
    nyitott[j] = kotegCelok_[j].size();
    if (nyitott[j] == 0) aktiv &= ~(std::uint64_t{1} << j);
  }
  auto valasz = [&](std::size_t t, std::size_t j) {
    kotegCel_[t] &= ~(std::uint64_t{1} << j);
    if (--nyitott[j] == 0) aktiv &= ~(std::uint64_t{1} << j);
  };
  Atfut(
      aktiv,
      [&](auto tesz) {
        for (std::size_t j = 0; j < db; ++j) {
          for (std::int32_t c : k_.osztalySzabalyok.bal[felrerakott_[j]]) {
            tesz(c, std::uint64_t{1} << j);
          }
        }
      },
      [&](std::int32_t x, std::uint64_t bitek) {
        const auto xi = static_cast<std::size_t>(x);
        if (kotegCelJel_.Benne(xi)) {
          for (std::uint64_t b = bitek & kotegCel_[xi]; b != 0; b &= b - 1) {
            valasz(xi, static_cast<std::size_t>(ElsoBit(b)));
          }
        }
        const std::int32_t bazis = bazisa_.empty() ? -1 : bazisa_[xi];
        if (bazis < 0) return;
        for (std::uint64_t b = bitek & aktiv; b != 0; b &= b - 1) {
          const auto j = static_cast<std::size_t>(ElsoBit(b));
          if (kotegCelok_[j].size() > kBazisKerdes) continue;
          for (std::int32_t t : kotegCelok_[j]) {
            const auto ti = static_cast<std::size_t>(t);
            if ((kotegCel_[ti] >> j & 1) != 0 && BazisBenne(bazis, ti)) valasz(ti, j);
          }
        }
      },
      [](std::int32_t) { return true; });
  bool orzo = true;
  for (std::size_t j = 0; j < db; ++j) {
    const std::uint32_t g = felrerakott_[j];
    const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
    const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
    bool nyitva = false;
    for (std::size_t i = 0; i < kerdes.size(); ++i) {
      if (sors_[eleje + i] != Sors::Nyitott) continue;
      if ((kotegCel_[k_.osztaly[kerdes[i]]] >> j & 1) == 0) {
        sors_[eleje + i] = Sors::Levezetett;
      } else {
        nyitva = true;
      }
    }
    if (nyitva && Teszt(g, 0) == kElveszett) orzo = false;
  }
  felrerakott_.clear();
  return orzo;
}

void Motor::Alapoz() {
  const Szomszedsag<std::int32_t>& tagok = k_.osztalyTagjai;
  const Szabalyok& osz = k_.osztalySzabalyok;
  std::size_t legnagyobb = 0;
  for (std::size_t c = 1; c < tagok.Meret(); ++c) {
    if (tagok.Db(c) > tagok.Db(legnagyobb)) legnagyobb = c;
  }
  if (tagok.Meret() == 0 || tagok.Db(legnagyobb) < beallitas_.alapMin) return;
  Felkeszul();
  // First the base of the projections' closures under every dependency: the
  // closure of the largest class, brought in by every name that reaches it
  // through one-name left sides (Z of the class, below, is projected with it).
  const Szabalyok& sz = k_.szabalyok;
  teljes_->Kezd();
  for (std::int32_t a : tagok[legnagyobb]) teljes_->Tesz(a);
  teljes_->Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
  teljesKezdett_ = false;
  alapNev_.assign(n_, false);
  for (std::int32_t a : teljes_->Tagok()) alapNev_[static_cast<std::size_t>(a)] = true;
  alapNevKivalto_.assign(n_, false);
  std::vector<std::int32_t> sor(tagok[legnagyobb].begin(), tagok[legnagyobb].end());
  {
    // Freed before the closure below, which makes this run's peak on inputs
    // of one large class.
    const auto nevVissza = Szomszedsag<std::int32_t>::Epit(n_, [&](auto tesz) {
      for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
        if (sz.bal.Db(g) != 1) continue;
        for (std::int32_t b : sz.jobb[g]) tesz(static_cast<std::size_t>(b), sz.bal[g][0]);
      }
    });
    for (std::int32_t a : sor) alapNevKivalto_[static_cast<std::size_t>(a)] = true;
    Bejar(nevVissza, alapNevKivalto_, sor);
  }
  std::vector<std::int32_t>().swap(sor);
  teljes_->Alap(&alapNev_, &alapNevKivalto_);

  const std::vector<std::int32_t> z = Zhalmaz(tagok[legnagyobb]);
  alapOsztaly_.assign(tagok.Meret(), false);
  for (std::int32_t x : z) alapOsztaly_[k_.osztaly[static_cast<std::size_t>(x)]] = true;
  // Every class from which the largest one follows by rules inside schemes
  // with one-class left sides has a Z that holds the base: walk those rules
  // backwards from it. Only the input's own groups have a fate; groups learnt
  // from projections come after them and are left out (fewer triggers only
  // cost time).
  const auto vissza = Szomszedsag<std::int32_t>::Epit(tagok.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      if (osz.bal.Db(g) != 1) continue;
      const std::size_t eleje = osz.jobb.Eleje(g);
      for (std::size_t i = 0; i < osz.jobb.Db(g); ++i) {
        if (sors_[eleje + i] == Sors::Semaban) {
          tesz(static_cast<std::size_t>(osz.jobb[g][i]), osz.bal[g][0]);
        }
      }
    }
  });
  alapKivalto_.assign(tagok.Meret(), false);
  sor.assign(1, static_cast<std::int32_t>(legnagyobb));
  alapKivalto_[legnagyobb] = true;
  Bejar(vissza, alapKivalto_, sor);
  also_->Alap(&alapOsztaly_, &alapKivalto_);
}

bool Motor::Dont(bool mind) {
  const bool elso = !tartalmazasKesz_;
  if (elso) Tartalmazas();
  // The order first: its graph and search are gone before the closures and
  // the base are made, instead of adding to them at the peak.
  const std::vector<std::uint32_t> sorrend = Sorrend();
  if (elso) Alapoz();
  bool orzo = true;
  for (std::uint32_t g : sorrend) {
    // Bases pay only where closures are long: not before a left side has
    // been set aside.
    if (!felrerakott_.empty() || kotegKesz_) Bazisoz(csoportResze_[g]);
    const Kimenet k = Teszt(g, beallitas_.keret);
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
  return Tarto(Szelet<std::int32_t>(egesz.data(), egesz.size())) >= 0 ? Sors::Semaban
                                                                      : Sors::Levezetett;
}

std::vector<std::int32_t> Motor::Z(std::uint32_t d) { return Zhalmaz(f_.Bal(d)); }

std::vector<std::int32_t> Motor::Zhalmaz(Szelet<std::int32_t> x) {
  if (!tartalmazasKesz_) Tartalmazas();
  Felkeszul();
  Zteszt(
      *also_, true, x, Szelet<std::int32_t>(), [this](std::size_t poz) { return Hasznalhato(poz); },
      [](std::int32_t, std::int64_t) {}, [](std::uint32_t, const std::vector<std::int32_t>&) {});
  std::vector<std::int32_t> z;
  for (std::int32_t v : also_->Tagok()) {
    const Szelet<std::int32_t> tagok = k_.osztalyTagjai[static_cast<std::size_t>(v)];
    z.insert(z.end(), tagok.begin(), tagok.end());
  }
  if (also_->AlapBent()) {
    for (std::size_t a = 0; a < n_; ++a) {
      if (alapOsztaly_[k_.osztaly[a]]) z.push_back(static_cast<std::int32_t>(a));
    }
  }
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end()), z.end());
  return z;
}

std::vector<Lepes> Motor::Levezetes(std::uint32_t d) {
  if (beallitas_.csakItelet) throw std::logic_error("Motor::Levezetes: only the verdict was kept");
  if (!tartalmazasKesz_) Tartalmazas();
  const Szelet<std::int32_t> bal = f_.Bal(d);
  std::vector<std::int32_t> cel;
  for (std::int32_t b : f_.Jobb(d)) {
    if (!Benne(bal, b)) cel.push_back(b);
  }
  if (cel.empty()) return {};
  // The standard test again, with only the rules that lie inside a scheme as
  // its lower bound (a rule proven by a chain is not a step of one scheme),
  // noting where every name of Z came from.
  // Every name of Z is told its origin as it enters, so neither array needs
  // clearing between derivations.
  std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> vetitesek;
  if (!nevAlso_) {
    nevAlso_ = std::make_unique<Lezaro>(k_.szabalyok, beallitas_.utolsoKor);
    eredet_.assign(n_, kBalbol);
    kell_ = Jelolo(n_, beallitas_.utolsoKor);
  }
  std::vector<std::int64_t>& eredet = eredet_;
  const bool megvan = Zteszt(
      *nevAlso_, false, bal, Szelet<std::int32_t>(cel.data(), cel.size()),
      [this](std::size_t poz) { return sors_[poz] == Sors::Semaban; },
      [&eredet](std::int32_t x, std::int64_t e) { eredet[static_cast<std::size_t>(x)] = e; },
      [&vetitesek](std::uint32_t s, const std::vector<std::int32_t>& t) {
        vetitesek.emplace_back(s, t);
      });
  if (!megvan) return {};
  // Backwards from the names sought: a name is needed when a later needed
  // step starts from it; each needed name keeps the step that gave it.
  Jelolo& kell = kell_;
  kell.Urit();
  for (std::int32_t b : cel) kell.Betesz(static_cast<std::size_t>(b));
  const std::vector<std::int32_t>& tagok = nevAlso_->Tagok();
  std::vector<std::int32_t> megtartott;
  for (std::size_t i = tagok.size(); i-- > 0;) {
    const std::int32_t x = tagok[i];
    const std::int64_t e = eredet[static_cast<std::size_t>(x)];
    if (!kell.Benne(static_cast<std::size_t>(x)) || e == kBalbol) continue;
    megtartott.push_back(x);
    if (e >= 0) {
      for (std::int32_t a :
           k_.szabalyok.bal[k_.szabalyok.jobb.Kulcsa(static_cast<std::size_t>(e))]) {
        kell.Betesz(static_cast<std::size_t>(a));
      }
    } else {
      for (std::int32_t a : vetitesek[static_cast<std::size_t>(-e - 1)].second) {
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
      sema = tanu_[static_cast<std::size_t>(e)];
      const Szelet<std::int32_t> b =
          k_.szabalyok.bal[k_.szabalyok.jobb.Kulcsa(static_cast<std::size_t>(e))];
      ebbol.assign(b.begin(), b.end());
    } else {
      const auto& v = vetitesek[static_cast<std::size_t>(-e - 1)];
      sema = v.first;
      ebbol = v.second;
    }
    const bool ugyanaz =
        !lepesek.empty() && sema == elozoSema &&
        (e < 0 ? e == elozo
               : elozo >= 0 && k_.szabalyok.jobb.Kulcsa(static_cast<std::size_t>(e)) ==
                                   k_.szabalyok.jobb.Kulcsa(static_cast<std::size_t>(elozo)));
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
