#include "explain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explain_iro.h"
#include "parse.h"

namespace {

// True when the comma-separated list `szoveg` holds the empty name: it is
// empty, starts or ends with a comma, or has two commas in a row.
bool UresNevVan(std::string_view szoveg) {
  return szoveg.empty() || szoveg.front() == ',' || szoveg.back() == ',' ||
         szoveg.find(",,") != std::string_view::npos;
}

// Which byte of each pair holds the NULs when `line`, starting at byte
// `eleje` of the file, reads as UTF-16 text of mostly Latin letters without a
// byte-order mark: 1 the second (little-endian), 0 the first (big-endian), -1
// when it does not read so. It does when its NULs, two or more, all sit at
// one parity of the file's offsets and fill at least half of its places there.
int Utf16Paritas(std::string_view line, std::uint64_t eleje) {
  std::size_t nullas[2] = {0, 0};
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\0') ++nullas[(eleje + i) & 1U];
  }
  for (unsigned p = 0; p < 2; ++p) {
    // How many bytes of the line sit at parity p.
    const std::size_t helyek = (line.size() + ((eleje & 1U) == p ? 1 : 0)) / 2;
    if (nullas[1 - p] == 0 && nullas[p] >= 2 && 2 * nullas[p] >= helyek) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

}  // namespace

Magyarazat::Magyarazat(MotorBeallitas beallitas) : beallitas_(beallitas) {}

void Magyarazat::HajszaKeret(std::uint64_t munka) {
  hajszaBeallitas_.munka = munka;
  hajszaBeallitas_.tanuMunka = munka;
  hajszaBeallitas_.cellak = std::max<std::uint64_t>(std::uint64_t{1} << 16, munka / 16);
  javitasBeallitas_.munka = munka;
  javitasBeallitas_.hajsza = hajszaBeallitas_;
}

void Magyarazat::Nullasok(std::uint64_t szam, std::string_view line, bool fuggoseg,
                          std::uint64_t eleje) {
  // A file that reads as UTF-16 is warned about once: every line of it would.
  if (utf16_) return;
  const int paritas = Utf16Paritas(line, eleje);
  if (paritas >= 0) {
    utf16_ = true;
    Figyelmeztetes f;
    f.fajta = Intes::Utf16Szeru;
    f.sor = szam;
    f.melyik = paritas == 1 ? 0 : 1;
    intesek_.push_back(f);
    return;
  }
  const auto nev = [&](std::string_view n) {
    if (n.find('\0') == std::string_view::npos) return;
    const auto i = static_cast<std::size_t>(f_.Nevek().Keres(n));
    if (i >= nullas_.size()) nullas_.resize(f_.Nevek().Meret(), 0);
    if (nullas_[i] != 0) return;
    nullas_[i] = 1;
    Figyelmeztetes f;
    f.fajta = Intes::NullasNev;
    f.sor = szam;
    f.nev = static_cast<std::int32_t>(i);
    intesek_.push_back(f);
  };
  if (!fuggoseg) {
    Nevenkent(line, nev);
    return;
  }
  const std::size_t nyil = Nyil(line);
  Nevenkent(line.substr(0, nyil), nev);
  Nevenkent(line.substr(nyil + kNyil.size()), nev);
}

void Magyarazat::SzelNevek(std::string_view szoveg, std::uint64_t sor) {
  if (szoveg.find_first_of(" \t") == std::string_view::npos) return;
  Nevenkent(szoveg, [&](std::string_view nev) {
    if (nev.empty() || !(Szel(nev.front()) || Szel(nev.back()))) return;
    // A name twice on one line is one slip.
    const std::int32_t a = f_.Nevek().Keres(nev);
    const auto i = static_cast<std::size_t>(a);
    if (i >= szelSor_.size()) szelSor_.resize(f_.Nevek().Meret(), 0);
    if (szelSor_[i] == sor) return;
    szelSor_[i] = sor;
    Figyelmeztetes f;
    f.fajta = Intes::SzelNev;
    f.sor = sor;
    f.nev = a;
    f.elol = Szel(nev.front()) ? nev.front() : '\0';
    f.hatul = Szel(nev.back()) ? nev.back() : '\0';
    intesek_.push_back(f);
  });
}

void Magyarazat::Sor(std::uint64_t szam, std::string_view line) {
  // Where the line starts in the file, for the UTF-16 look: the lines before
  // it with their line feeds, each empty one the reader passed over a byte.
  const std::uint64_t eleje = bajt_ + (szam - bajtSzam_ - 1);
  bajt_ = eleje + line.size() + 1;
  bajtSzam_ = szam;
  if (line.empty()) return;
  const std::size_t semaElotte = f_.SemaDb();
  const std::size_t fuggElotte = f_.FuggosegDb();
  const Felbontas::Sor s = f_.Hozzaad(line);
  if (line.find('\0') != std::string_view::npos) Nullasok(szam, line, s.fuggoseg, eleje);
  if (s.fuggoseg) {
    ++osszesites_.fuggosegSor;
    if (s.szam == fuggElotte) {
      fuggSora_.push_back(szam);
      fuggSzoveg_.append(line);
      fuggEleje_.push_back(fuggSzoveg_.size());
    } else {
      ismetles_.emplace_back(s.szam, szam);
    }
    const std::size_t nyil = Nyil(line);
    const std::string_view bal = line.substr(0, nyil);
    const std::string_view jobb = line.substr(nyil + kNyil.size());
    const int ures = (UresNevVan(bal) ? 1 : 0) | (UresNevVan(jobb) ? 2 : 0);
    if (ures != 0) {
      Figyelmeztetes f;
      f.fajta = Intes::UresNev;
      f.sor = szam;
      f.melyik = static_cast<std::uint8_t>(ures);
      intesek_.push_back(f);
    }
    SzelNevek(bal, szam);
    SzelNevek(jobb, szam);
    return;
  }
  ++osszesites_.semaSor;
  if (s.szam == semaElotte) {
    semaSora_.push_back(szam);
    semaSzoveg_.append(line);
    semaEleje_.push_back(semaSzoveg_.size());
  } else {
    Figyelmeztetes f;
    f.fajta = Intes::IsmetlodoSema;
    f.sor = szam;
    f.elso = semaSora_[s.szam];
    intesek_.push_back(f);
  }
  for (std::size_t i = 0; i < std::size(kNyilszeruek); ++i) {
    if (line.find(kNyilszeruek[i]) == std::string_view::npos) continue;
    Figyelmeztetes f;
    f.fajta = Intes::Nyilszeru;
    f.sor = szam;
    f.melyik = static_cast<std::uint8_t>(i);
    intesek_.push_back(f);
    break;
  }
  SzelNevek(line, szam);
}

void Magyarazat::Dont() {
  osszesites_.nevDb = f_.Nevek().Meret();
  motor_ = std::make_unique<Motor>(f_, beallitas_);
  osszesites_.orzo = motor_->Dont(true);
  // Repeats were noted in line order; grouped by dependency they stay so.
  std::stable_sort(ismetles_.begin(), ismetles_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t r = 0;
  for (std::uint32_t d = 0; d < f_.FuggosegDb(); ++d) {
    std::uint64_t sorok = 1;
    for (; r < ismetles_.size() && ismetles_[r].first == d; ++r) ++sorok;
    switch (motor_->Sorsa(d)) {
      case Sors::Trivialis:
        osszesites_.trivialis += sorok;
        break;
      case Sors::Semaban:
        osszesites_.semaban += sorok;
        break;
      case Sors::Levezetett: {
        osszesites_.levezetett += sorok;
        lanc_.push_back(d);
        break;
      }
      case Sors::Elveszett:
      case Sors::Nyitott:  // not after Dont(true); counted as not preserved
        osszesites_.elveszett += sorok;
        vesztes_.push_back(d);
        break;
    }
  }
  // Names of dependencies that no scheme holds, each at the first dependency
  // line that uses it: distinct dependencies are numbered in the order of
  // their first lines.
  std::vector<char> jelolt(f_.Nevek().Meret(), 0);  // 1: in a scheme, 2: warned
  for (std::uint32_t s = 0; s < f_.SemaDb(); ++s) {
    for (std::int32_t a : f_.Sema(s)) jelolt[static_cast<std::size_t>(a)] = 1;
  }
  const std::size_t elotte = intesek_.size();
  for (std::uint32_t d = 0; d < f_.FuggosegDb(); ++d) {
    for (const Szelet<std::int32_t> oldal : {f_.Bal(d), f_.Jobb(d)}) {
      for (std::int32_t a : oldal) {
        char& j = jelolt[static_cast<std::size_t>(a)];
        // The empty name has a warning of its own on every line.
        if (j != 0 || f_.Nevek()[a].empty()) continue;
        j = 2;
        Figyelmeztetes f;
        f.fajta = Intes::SemaNelkul;
        f.sor = fuggSora_[d];
        f.nev = a;
        intesek_.push_back(f);
      }
    }
  }
  std::inplace_merge(
      intesek_.begin(), intesek_.begin() + static_cast<std::ptrdiff_t>(elotte), intesek_.end(),
      [](const Figyelmeztetes& a, const Figyelmeztetes& b) { return a.sor < b.sor; });
  semaDb_.assign(lanc_.size(), 0);
  // An input without a name has nothing to join, and nothing to repair.
  if (osszesites_.nevDb == 0) {
    javitas_.kesz = javitas_.ellenorizve = true;
    return;
  }
  hajsza_ = Hajsza(f_, hajszaBeallitas_, osszesites_.orzo);
  javitas_ = Javit(f_, *motor_, vesztes_, hajsza_, javitasBeallitas_);
}

Ellenpelda Magyarazat::Sorpar(std::size_t i, std::size_t legtobb) {
  if (!ellenpeldak_) ellenpeldak_ = std::make_unique<Ellenpeldak>(f_, *motor_);
  return ellenpeldak_->Adj(vesztes_[i], legtobb);
}

std::vector<std::uint32_t> Magyarazat::Indokai(const Lepes& lepes) {
  if (!miert_) miert_ = std::make_unique<Miert>(f_);
  return miert_->Fuggosegek(lepes.ebbol, lepes.ad);
}

std::vector<std::uint64_t> Magyarazat::Sorai(std::uint32_t d) const {
  std::vector<std::uint64_t> sorok{fuggSora_[d]};
  auto it = std::lower_bound(ismetles_.begin(), ismetles_.end(), d,
                             [](const auto& e, std::uint32_t k) { return e.first < k; });
  for (; it != ismetles_.end() && it->first == d; ++it) sorok.push_back(it->second);
  return sorok;
}

Vesztes Magyarazat::Vesztett(std::size_t i) {
  Vesztes v;
  v.fugg = vesztes_[i];
  v.sorok = Sorai(v.fugg);
  v.z = motor_->Z(v.fugg);
  const Szelet<std::int32_t> jobb = f_.Jobb(v.fugg);
  std::set_difference(jobb.begin(), jobb.end(), v.z.begin(), v.z.end(),
                      std::back_inserter(v.hianyzo));
  return v;
}

std::size_t Magyarazat::SorDb(std::uint32_t d) const {
  const auto [eleje, vege] =
      std::equal_range(ismetles_.begin(), ismetles_.end(), std::make_pair(d, std::uint64_t{0}),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
  return 1 + static_cast<std::size_t>(vege - eleje);
}

const Lepessor& Magyarazat::LancLepesei(std::size_t i) {
  if (!celzo_) {
    celzo_ = std::make_unique<Celzo>(f_, beallitas_.utolsoKor);
    celzo_->Faval(true);
  }
  if (!celzo_->Levezet(lanc_[i], lepessor_)) motor_->Levezetes(lanc_[i], lepessor_);
  if (semaDb_[i] == 0) {
    // The schemes its derivation uses: one, or two and more.
    bool egy = true;
    for (std::size_t j = 1; j < lepessor_.Db() && egy; ++j) {
      egy = lepessor_.Sema(j) == lepessor_.Sema(0);
    }
    semaDb_[i] = egy ? 1 : 2;
    (egy ? osszesites_.egySemabol : osszesites_.tobbSemabol) += SorDb(lanc_[i]);
  }
  return lepessor_;
}

Lanc Magyarazat::Lancolt(std::size_t i) {
  Lanc l;
  l.fugg = lanc_[i];
  l.sorok = Sorai(l.fugg);
  const Lepessor& sor = LancLepesei(i);
  l.lepesek.reserve(sor.Db());
  for (std::size_t j = 0; j < sor.Db(); ++j) l.lepesek.push_back(sor.Lepese(j));
  return l;
}

void Magyarazat::LancokatSzamol() {
  for (std::size_t i = 0; i < lanc_.size(); ++i) {
    if (semaDb_[i] == 0) LancLepesei(i);
  }
}

std::string_view Magyarazat::FuggosegSzoveg(std::uint32_t d) const {
  return std::string_view(fuggSzoveg_).substr(fuggEleje_[d], fuggEleje_[d + 1] - fuggEleje_[d]);
}

std::string_view Magyarazat::SemaSzoveg(std::uint32_t s) const {
  return std::string_view(semaSzoveg_).substr(semaEleje_[s], semaEleje_[s + 1] - semaEleje_[s]);
}
