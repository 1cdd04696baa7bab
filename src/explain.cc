#include "explain.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "jelzes.h"
#include "linefile.h"
#include "parancssor.h"
#include "parse.h"
#include "preserve.h"
#include "reading.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#ifndef FDPRESERVE_VERSION
#define FDPRESERVE_VERSION "unknown"
#endif

namespace {

bool Szel(char c) { return c == ' ' || c == '\t'; }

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

Lanc Magyarazat::Lancolt(std::size_t i) {
  Lanc l;
  l.fugg = lanc_[i];
  l.sorok = Sorai(l.fugg);
  l.lepesek = motor_->Levezetes(l.fugg);
  if (semaDb_[i] == 0) {
    // The schemes its derivation uses: one, or two and more.
    const bool egy = std::all_of(l.lepesek.begin(), l.lepesek.end(), [&l](const Lepes& lepes) {
      return lepes.sema == l.lepesek.front().sema;
    });
    semaDb_[i] = egy ? 1 : 2;
    (egy ? osszesites_.egySemabol : osszesites_.tobbSemabol) += l.sorok.size();
  }
  return l;
}

void Magyarazat::LancokatSzamol() {
  for (std::size_t i = 0; i < lanc_.size(); ++i) {
    if (semaDb_[i] == 0) Lancolt(i);
  }
}

std::string_view Magyarazat::FuggosegSzoveg(std::uint32_t d) const {
  return std::string_view(fuggSzoveg_).substr(fuggEleje_[d], fuggEleje_[d + 1] - fuggEleje_[d]);
}

std::string_view Magyarazat::SemaSzoveg(std::uint32_t s) const {
  return std::string_view(semaSzoveg_).substr(semaEleje_[s], semaEleje_[s + 1] - semaEleje_[s]);
}

std::string MagyarItelet(bool orzo, unsigned kodlap) {
  // The three letters outside ASCII: u with diaeresis, o with double acute,
  // e with acute.
  const char* u = "u";
  const char* o = "o";
  const char* e = "e";
  switch (kodlap) {
    case 65001:
      u = "\xC3\xBC";
      o = "\xC5\x91";
      e = "\xC3\xA9";
      break;
    case 1250:
      u = "\xFC";
      o = "\xF5";
      e = "\xE9";
      break;
    case 852:
      u = "\x81";
      o = "\x8B";
      e = "\x82";
      break;
    default:
      break;
  }
  std::string s = orzo ? "" : "nem ";
  s.append("f").append(u).append("gg").append(o).append("s").append(e).append("g").append(o);
  s.append("rz").append(o);
  return s;
}

unsigned KimenetKodlapja() {
#ifdef _WIN32
  // A redirected output is a file or a pipe: the reader's terminal is not
  // known there, and UTF-8 is what other programs expect.
  const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mod = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || GetConsoleMode(h, &mod) == 0) return 65001;
  return GetConsoleOutputCP();
#else
  return 65001;
#endif
}

namespace {

// Buffered writing to a stream, with every failure turned into WriteError.
class Iro {
 public:
  explicit Iro(std::FILE* ki) : ki_(ki) { puffer_.reserve(kMeret + 256); }
  Iro& operator<<(std::string_view s) {
    puffer_.append(s);
    if (puffer_.size() >= kMeret) Urit();
    return *this;
  }
  Iro& Szam(std::uint64_t n) {
    char t[24];
    const char* const vege = std::to_chars(t, t + sizeof t, n).ptr;
    return *this << std::string_view(t, static_cast<std::size_t>(vege - t));
  }
  // The report's own words and the input's bytes: text takes both as they
  // are, JSON (JsonSzoveg) does not.
  Iro& Szoveg(std::string_view s) { return *this << s; }
  Iro& Nev(std::string_view s) { return *this << s; }
  void Urit() {
    if (!puffer_.empty() && std::fwrite(puffer_.data(), 1, puffer_.size(), ki_) != puffer_.size()) {
      throw WriteError;
    }
    puffer_.clear();
  }
  void Vege() {
    Urit();
    if (std::fflush(ki_) != 0 || std::ferror(ki_) != 0) throw WriteError;
  }

 private:
  static constexpr std::size_t kMeret = 1 << 16;
  std::FILE* ki_;
  std::string puffer_;
};

// A name in quotes, so that a space at its ends shows. One form for every
// place that quotes a name: `ki` takes the quotes through Szoveg and the
// name's bytes through Nev.
template <typename Ki>
void Idez(Ki& ki, std::string_view nev) {
  ki.Szoveg("\"").Nev(nev).Szoveg("\"");
}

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

std::string_view Karakter(char c) { return c == ' ' ? "a space" : "a tab"; }

// What warning `f` says, after its line number. One wording for every form of
// the report: `ki` takes the fixed words through Szoveg, the input's bytes
// through Nev, and numbers through Szam.
template <typename Ki>
void IntesSzovege(Ki& ki, const Magyarazat& m, const Figyelmeztetes& f) {
  switch (f.fajta) {
    case Intes::SzelNev:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(" ");
      if (f.elol != 0) ki.Szoveg("begins with ").Szoveg(Karakter(f.elol));
      if (f.elol != 0 && f.hatul != 0) ki.Szoveg(" and ");
      if (f.hatul != 0) ki.Szoveg("ends with ").Szoveg(Karakter(f.hatul));
      ki.Szoveg(" (names keep their spaces)");
      break;
    case Intes::Nyilszeru:
      ki.Szoveg(R"(a scheme line (it has no "->") that holds ")")
          .Szoveg(kNyilszeruek[f.melyik])
          .Szoveg("\": a dependency meant?");
      break;
    case Intes::SemaNelkul:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(" is in a dependency but in no scheme");
      break;
    case Intes::UresNev:
      ki.Szoveg(f.melyik == 1   ? "the left side holds"
                : f.melyik == 2 ? "the right side holds"
                                : "both sides hold")
          .Szoveg(
              " the empty name (a side with nothing, two commas in a row, or a comma at an end)");
      break;
    case Intes::IsmetlodoSema:
      ki.Szoveg("the scheme repeats the one of line ").Szam(f.elso);
      break;
    case Intes::Utf16Szeru:
      ki.Szoveg(
            "NUL bytes at every other position, as in UTF-16 text without a byte-order "
            "mark: convert the file first, e.g. iconv -f ")
          .Szoveg(f.melyik == 0 ? "UTF-16LE" : "UTF-16BE")
          .Szoveg(" -t UTF-8 IN > utf8.txt");
      break;
    case Intes::NullasNev:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(
          " holds a NUL byte (a UTF-16 file? convert it first, e.g. "
          "iconv -f UTF-16LE -t UTF-8 IN > utf8.txt)");
      break;
  }
}

void Figyelmeztet(Iro& ki, const Magyarazat& m, const Figyelmeztetes& f) {
  ki << "  line ";
  ki.Szam(f.sor);
  ki << ": ";
  IntesSzovege(ki, m, f);
  ki << "\n";
}

// The lossless-join verdict in a word or two, for the summary.
std::string_view HajszaValasz(const Magyarazat& m) {
  if (m.Osszegzes().nevDb == 0) return "nothing to join";
  switch (m.Hajszolt().valasz) {
    case Osszekapcsolas::Vesztesegmentes:
      return "lossless";
    case Osszekapcsolas::Veszteseges:
      return "lossy";
    case Osszekapcsolas::Nyitott:
      break;
  }
  return "not decided";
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

// The longest dependency text that a step names; a longer one is named by its line.
constexpr std::size_t kRovidFuggoseg = 100;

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

// The part of dependency d that a step of the chase uses, in the input's
// syntax: its left side and the names the step makes equal.
template <typename Ki>
void LepesFuggoseg(Ki& ki, const Magyarazat& m, const HajszaLepes& l) {
  bool elso = true;
  for (const std::int32_t a : m.Bontas().Bal(l.fuggoseg)) {
    ki.Szoveg(elso ? "" : ",").Nev(m.Nev(a));
    elso = false;
  }
  ki.Szoveg("->");
  elso = true;
  for (const std::int32_t a : l.nevek) {
    ki.Szoveg(elso ? "" : ",").Nev(m.Nev(a));
    elso = false;
  }
}

// The symbol of a cell of the chase's final rows: a the distinguished
// value, bK the K-th value that cells of the column share, - a value that no
// other cell holds.
std::string Jel(std::int32_t jel) {
  if (jel == 0) return "a";
  if (jel < 0) return "-";
  return "b" + std::to_string(jel);
}

// Rows and names the text shows of the chase's final rows; the JSON report
// has them all.
constexpr std::size_t kTablaSor = 20;
constexpr std::size_t kTablaOszlop = 12;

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

// What step `l` made distinguished: per row, in the order the rows first
// come, the names ascending.
std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> Kituntetettek(
    const HajszaLepes& l) {
  std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> sorok;
  for (const HajszaCella& c : l.kituntetett) {
    auto it =
        std::find_if(sorok.begin(), sorok.end(), [&c](const auto& s) { return s.first == c.sor; });
    if (it == sorok.end()) it = sorok.insert(sorok.end(), {c.sor, {}});
    it->second.push_back(c.nev);
  }
  for (auto& s : sorok) std::sort(s.second.begin(), s.second.end());
  return sorok;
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

// Why the chase could not decide, or could not give its witness, and the
// option that raises the limit. One wording for every form of the report.
template <typename Ki>
void KeretOk(Ki& ki, const HajszaEredmeny& h, HajszaOk ok) {
  switch (ok) {
    case HajszaOk::MunkaKeret:
      ki.Szoveg("the chase stopped at its work limit, after ")
          .Szam(h.munka)
          .Szoveg(" steps; --chase-limit=N raises it");
      break;
    case HajszaOk::CellaKeret:
      ki.Szoveg("the chase stopped at its limit of cells held, with ")
          .Szam(h.cellak)
          .Szoveg("; --chase-limit=N raises it (to N/16 cells)");
      break;
    case HajszaOk::Ellenorzes:
      ki.Szoveg("a witness failed its own check, a fault of this program: please report it");
      break;
    default:
      ki.Szoveg("no witness was asked for");
      break;
  }
}

// The witness's steps with each run of steps by one dependency between the
// same two rows made one, as a reader would take them.
std::vector<HajszaLepes> Osszevon(const std::vector<HajszaLepes>& lepesek) {
  std::vector<HajszaLepes> ki;
  for (const HajszaLepes& l : lepesek) {
    if (!ki.empty() && ki.back().fuggoseg == l.fuggoseg && ki.back().sor == l.sor &&
        ki.back().masik == l.masik) {
      HajszaLepes& e = ki.back();
      e.nevek.insert(e.nevek.end(), l.nevek.begin(), l.nevek.end());
      std::sort(e.nevek.begin(), e.nevek.end());
      e.kituntetett.insert(e.kituntetett.end(), l.kituntetett.begin(), l.kituntetett.end());
      continue;
    }
    ki.push_back(l);
  }
  return ki;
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
  for (std::size_t j = 0; j < lepesek.size(); ++j) HajszaLepesIr(ki, m, j, lepesek[j]);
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

// The steps of the chains printed so far, each at its first printing: a
// chain that takes the same steps again refers to them, so that chains
// sharing their paths (a ring's) print each path once.
class Lepesnaplo {
 public:
  struct Hely {
    std::uint64_t sor;   // the first line of the chain that printed the step
    std::uint32_t szam;  // its number there, from 1
    std::size_t hol;     // where the step is kept in tar_
  };
  // Where step `l` was printed, or nullptr.
  const Hely* Keres(const Lepes& l) const {
    const auto [eleje, vege] = helyek_.equal_range(Hasit(l));
    for (auto it = eleje; it != vege; ++it) {
      if (Egyezik(it->second.hol, l)) return &it->second;
    }
    return nullptr;
  }
  void Beir(const Lepes& l, std::uint64_t sor, std::uint32_t szam) {
    helyek_.emplace(Hasit(l), Hely{sor, szam, tar_.size()});
    tar_.push_back(static_cast<std::int32_t>(l.sema));
    tar_.push_back(static_cast<std::int32_t>(l.ebbol.size()));
    tar_.insert(tar_.end(), l.ebbol.begin(), l.ebbol.end());
    tar_.push_back(static_cast<std::int32_t>(l.ad.size()));
    tar_.insert(tar_.end(), l.ad.begin(), l.ad.end());
  }

 private:
  static std::uint64_t Hasit(const Lepes& l) {
    std::uint64_t h = l.sema;
    const auto tesz = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ULL; };
    tesz(l.ebbol.size());
    for (const std::int32_t a : l.ebbol) tesz(static_cast<std::uint32_t>(a));
    for (const std::int32_t a : l.ad) tesz(static_cast<std::uint32_t>(a));
    return h ^ (h >> 29);
  }
  // True when the step kept at `hol` is `l`.
  bool Egyezik(std::size_t hol, const Lepes& l) const {
    const auto resz = [this, &hol](const std::vector<std::int32_t>& v) {
      if (tar_[hol++] != static_cast<std::int32_t>(v.size())) return false;
      const bool egyenlo =
          std::equal(v.begin(), v.end(), tar_.begin() + static_cast<std::ptrdiff_t>(hol));
      hol += v.size();
      return egyenlo;
    };
    return tar_[hol++] == static_cast<std::int32_t>(l.sema) && resz(l.ebbol) && resz(l.ad);
  }
  // A hash of each step printed, beside its place; the steps themselves, one
  // after another: scheme, count and names it is from, count and names it
  // gives.
  std::unordered_multimap<std::uint64_t, Hely> helyek_;
  std::vector<std::int32_t> tar_;
};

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

// The section of the chains; with `miert`, the dependencies behind each step
// that goes outside its scheme.
void LancokIr(Iro& ki, Magyarazat& m, bool miert) {
  ki << "\nPreserved only through a chain of schemes";
  if (m.LancDb() == 0) ki << ": none";
  ki << "\n";
  Lepesnaplo naplo;
  for (std::size_t i = 0; i < m.LancDb(); ++i) {
    const Lanc l = m.Lancolt(i);
    Sorok(ki, l.sorok);
    ki << m.FuggosegSzoveg(l.fugg);
    ki << "\n";
    for (std::size_t j = 0; j < l.lepesek.size();) {
      const Lepes& lepes = l.lepesek[j];
      if (const Lepesnaplo::Hely* hely = naplo.Keres(lepes)) {
        // The run of steps that chain printed in a row.
        const Lepesnaplo::Hely eleje = *hely;
        std::size_t k = j + 1;
        for (; k < l.lepesek.size(); ++k) {
          const Lepesnaplo::Hely* h = naplo.Keres(l.lepesek[k]);
          if (h == nullptr || h->sor != eleje.sor || h->szam != eleje.szam + (k - j)) break;
        }
        ki << "    ";
        ki.Szam(j + 1);
        if (k - j > 1) {
          ki << "-";
          ki.Szam(k);
        }
        ki << (k - j > 1 ? ". as steps " : ". as step ");
        ki.Szam(eleje.szam);
        if (k - j > 1) {
          ki << "-";
          ki.Szam(eleje.szam + (k - j) - 1);
        }
        ki << " for line ";
        ki.Szam(eleje.sor);
        ki << "\n";
        j = k;
        continue;
      }
      naplo.Beir(lepes, l.sorok.front(), static_cast<std::uint32_t>(j + 1));
      ki << "    ";
      ki.Szam(j + 1);
      ki << ". in " << m.SemaSzoveg(lepes.sema) << " (line ";
      ki.Szam(m.SemaSora(lepes.sema));
      ki << "): ";
      if (lepes.ebbol.empty()) {
        ki << "nothing";
      } else {
        Lista(ki, m, lepes.ebbol);
      }
      ki << " gives ";
      Lista(ki, m, lepes.ad);
      ki << "\n";
      if (miert) MiertIr(ki, m, lepes);
      ++j;
    }
  }
}

// A section of the report written ahead into a temporary file, so that the
// chains are derived once: the summary before them counts them by their
// derivations. Without a temporary file the section is written in its place,
// and the chains derived twice.
class Elore {
 public:
  Elore() : f_(std::tmpfile()) {}
  ~Elore() {
    if (f_ != nullptr) std::fclose(f_);
  }
  Elore(const Elore&) = delete;
  Elore& operator=(const Elore&) = delete;
  std::FILE* Fajl() const { return f_; }
  // Copies what was written to `ki`.
  void Atmasol(Iro& ki) {
    if (std::fflush(f_) != 0 || std::fseek(f_, 0, SEEK_SET) != 0) throw WriteError;
    char puffer[1 << 14];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f_)) > 0;) {
      ki << std::string_view(puffer, n);
    }
    if (std::ferror(f_) != 0) throw WriteError;
  }

 private:
  std::FILE* f_;
};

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

namespace {

// True when `s` is well-formed UTF-8: no overlong form, surrogate, or code
// point past U+10FFFF, so exactly what a browser's strict decoder accepts.
bool Utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) continue;
    std::size_t tobb = 0;
    unsigned also = 0x80;  // the bounds of the byte after the first
    unsigned felso = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      tobb = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      tobb = 2;
      if (c == 0xE0) also = 0xA0;   // overlong
      if (c == 0xED) felso = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      tobb = 3;
      if (c == 0xF0) also = 0x90;   // overlong
      if (c == 0xF4) felso = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    if (s.size() - i < tobb) return false;
    const auto masodik = static_cast<unsigned char>(s[i]);
    if (masodik < also || masodik > felso) return false;
    for (std::size_t j = 1; j < tobb; ++j) {
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    }
    i += tobb;
  }
  return true;
}

// The characters of bytes 0xA0 to 0xFF in ISO 8859-2; bytes 0x80 to 0x9F are
// the control characters of the same numbers, and the lower half is ASCII.
constexpr char16_t kLatin2[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The inside of a JSON string, written piece by piece: the report's own words
// (UTF-8) escaped, the input's bytes also decoded first when they are
// ISO 8859-2. Every character the upper half decodes to is below U+0800, two
// bytes in UTF-8.
class JsonSzoveg {
 public:
  JsonSzoveg(Iro& ki, bool utf8) : ki_(ki), utf8_(utf8) {}
  JsonSzoveg& Szoveg(std::string_view s) { return Ir(s, true); }
  JsonSzoveg& Nev(std::string_view s) { return Ir(s, utf8_); }
  JsonSzoveg& Szam(std::uint64_t n) {
    ki_.Szam(n);
    return *this;
  }
  // A whole string, quotes included.
  void Teljes(std::string_view s) {
    ki_ << "\"";
    Nev(s);
    ki_ << "\"";
  }

 private:
  JsonSzoveg& Ir(std::string_view s, bool utf8) {
    std::size_t eleje = 0;  // the bytes from here on need nothing
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\' && (c < 0x80 || utf8)) continue;
      ki_ << s.substr(eleje, i - eleje);
      eleje = i + 1;
      if (c == '"' || c == '\\') {
        const char t[2] = {'\\', static_cast<char>(c)};
        ki_ << std::string_view(t, 2);
      } else if (c < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char t[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        ki_ << std::string_view(t, 6);
      } else {
        const unsigned u = c < 0xA0 ? c : kLatin2[c - 0xA0];
        const char t[2] = {static_cast<char>(0xC0 | (u >> 6)),
                           static_cast<char>(0x80 | (u & 0x3F))};
        ki_ << std::string_view(t, 2);
      }
    }
    ki_ << s.substr(eleje);
    return *this;
  }

  Iro& ki_;
  bool utf8_;
};

void JsonSzamlalo(Iro& ki, std::string_view kulcs, std::uint64_t n) {
  ki << ",\"" << kulcs << "\":";
  ki.Szam(n);
}

// Names as a JSON array of strings under `kulcs`, at most `legtobb` of them;
// a list cut short has its whole length beside it (JsonBeallitas).
template <typename Nevek>
void JsonLista(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::string_view kulcs,
               const Nevek& nevek, std::uint64_t legtobb) {
  ki << "\"" << kulcs << "\":[";
  std::uint64_t db = 0;
  for (std::int32_t a : nevek) {
    if (db == legtobb) break;
    if (db++ > 0) ki << ",";
    s.Teljes(m.Nev(a));
  }
  ki << "]";
  if (db < nevek.size()) JsonSzamlalo(ki, std::string(kulcs) + "Count", nevek.size());
}

// Names as a JSON array of strings, every one of them.
template <typename Nevek>
void JsonLista(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const Nevek& nevek) {
  ki << "[";
  bool elso = true;
  for (std::int32_t a : nevek) {
    if (!elso) ki << ",";
    elso = false;
    s.Teljes(m.Nev(a));
  }
  ki << "]";
}

void JsonSorok(Iro& ki, const std::vector<std::uint64_t>& sorok, std::uint64_t legtobb) {
  ki << "\"lines\":[";
  for (std::size_t i = 0; i < sorok.size() && i < legtobb; ++i) {
    if (i > 0) ki << ",";
    ki.Szam(sorok[i]);
  }
  ki << "]";
  if (legtobb < sorok.size()) JsonSzamlalo(ki, "linesCount", sorok.size());
}

// A scheme's line text with at most `legtobb` of its names: the text up to
// the comma after the last of them. Sets `db` to how many names the whole
// text has. O(its length).
std::string_view SemaEleje(std::string_view szoveg, std::uint64_t legtobb, std::uint64_t& db) {
  db = 1;
  std::size_t vege = szoveg.size();
  for (std::size_t i = 0; i < szoveg.size(); ++i) {
    if (szoveg[i] != ',') continue;
    if (db == legtobb) vege = std::min(vege, i);
    ++db;
  }
  return szoveg.substr(0, vege);
}

// The entries [eleje, vege) of the list `kulcs` of `db` entries that the
// report writes (JsonBeallitas: kezdet, legtobb, csak).
std::pair<std::size_t, std::size_t> Bejegyzesek(const JsonBeallitas& beallitas,
                                                std::string_view kulcs, std::size_t db) {
  if (!beallitas.csak.empty() && beallitas.csak != kulcs) return {0, 0};
  const auto eleje = static_cast<std::size_t>(std::min<std::uint64_t>(beallitas.kezdet, db));
  return {eleje,
          eleje + static_cast<std::size_t>(std::min<std::uint64_t>(db - eleje, beallitas.legtobb))};
}

// The kinds of warning as JSON names them, in the order of Intes.
constexpr std::string_view kIntesFajta[] = {"space",     "arrowLookalike", "notInScheme",
                                            "emptyName", "repeatedScheme", "utf16Like",
                                            "nulInName"};

// A scheme as a JSON object's two fields.
// A scheme's fields "scheme", its text with at most `belul` names (when cut,
// "schemeCount" says how many the whole has: JsonBeallitas::belulLegtobb),
// and "schemeLine".
void JsonSemaMezok(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint32_t sema,
                   std::uint64_t belul) {
  ki << "\"scheme\":";
  std::uint64_t db = 0;
  s.Teljes(SemaEleje(m.SemaSzoveg(sema), belul, db));
  if (db > belul) JsonSzamlalo(ki, "schemeCount", db);
  JsonSzamlalo(ki, "schemeLine", m.SemaSora(sema));
}

// A scheme as a JSON object of those two fields.
void JsonSema(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint32_t sema,
              std::uint64_t belul) {
  ki << "{";
  JsonSemaMezok(ki, s, m, sema, belul);
  ki << "}";
}

// The two rows of lost dependency i, per scheme, as "rows"; each list in it
// of at most `belul` names (JsonBeallitas::belulLegtobb).
void JsonSorpar(Iro& ki, JsonSzoveg& s, Magyarazat& m, std::size_t i, std::size_t legtobb,
                std::uint64_t belul) {
  const Ellenpelda e = m.Sorpar(i, legtobb);
  const Felbontas& f = m.Bontas();
  ki << R"(,"rows":{"schemeCount":)";
  ki.Szam(e.semaDb);
  ki << ",\"schemes\":[";
  std::vector<std::int32_t> egyezo;
  std::vector<std::int32_t> eltero;
  // (the first `belul` of the schemes the whole report lists)
  for (std::size_t k = 0; k < e.semak.size() && k < belul; ++k) {
    e.Vetit(f, e.semak[k], egyezo, eltero);
    ki << (k > 0 ? ",{" : "{");
    JsonSemaMezok(ki, s, m, e.semak[k], belul);
    ki << ",";
    const Szelet<std::int32_t> sema = f.Sema(e.semak[k]);
    JsonLista(ki, s, m, "names", sema, belul);
    // The two rows projected, a value per name listed.
    for (int sor = 1; sor <= 2; ++sor) {
      ki << (sor == 1 ? ",\"values\":[[" : "],[");
      std::uint64_t db = 0;
      for (const std::int32_t a : sema) {
        if (db == belul) break;
        ki << (db++ > 0 ? "," : "") << (sor == 2 && !e.Egyezik(a) ? "2" : "1");
      }
    }
    ki << "]],";
    JsonLista(ki, s, m, "agree", egyezo, belul);
    ki << ",";
    JsonLista(ki, s, m, "differ", eltero, belul);
    ki << "}";
  }
  ki << "],";
  JsonLista(ki, s, m, "agreeOn", f.Bal(e.fuggoseg), belul);
  ki << ",";
  JsonLista(ki, s, m, "differ", e.hianyzo, belul);
  ki << "}";
}

// The dependencies behind a chain step, as "why".
void JsonMiert(Iro& ki, JsonSzoveg& s, Magyarazat& m, const Lepes& l, std::uint64_t belul) {
  const std::vector<std::uint32_t> fuggosegek = m.Indokai(l);
  ki << ",\"why\":[";
  for (std::size_t i = 0; i < fuggosegek.size() && i < belul; ++i) {
    ki << (i > 0 ? ",{\"dependency\":" : "{\"dependency\":");
    if (m.FuggosegSzoveg(fuggosegek[i]).size() > kRovidFuggoseg) {
      ki << "null";
    } else {
      s.Teljes(m.FuggosegSzoveg(fuggosegek[i]));
    }
    JsonSzamlalo(ki, "line", m.FuggosegSora(fuggosegek[i]));
    ki << "}";
  }
  ki << "]";
  if (belul < fuggosegek.size()) JsonSzamlalo(ki, "whyCount", fuggosegek.size());
}

// The words JSON gives the reasons of the chase (HajszaOk), in its order.
constexpr std::string_view kHajszaOk[] = {"chase",     "noSchemes",         "nameInNoScheme",
                                          "noKey",     "preservingWithKey", "workLimit",
                                          "cellLimit", "selfCheck"};

// The lossless witness: at most `belul` steps, each list in them of at most
// `belul` names (JsonBeallitas::belulLegtobb).
void JsonHajszaLepesek(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const HajszaEredmeny& h,
                       std::uint64_t belul) {
  const Felbontas& f = m.Bontas();
  ki << "{\"row\":";
  JsonSema(ki, s, m, h.sor, belul);
  ki << ",\"steps\":[";
  const std::vector<HajszaLepes> lepesek = Osszevon(h.lepesek);
  for (std::size_t j = 0; j < lepesek.size() && j < belul; ++j) {
    const HajszaLepes& l = lepesek[j];
    ki << (j > 0 ? ",\n{\"dependency\":" : "\n{\"dependency\":");
    ki << "\"";
    LepesFuggoseg(s, m, l);
    ki << "\"";
    JsonSzamlalo(ki, "line", m.FuggosegSora(l.fuggoseg));
    ki << ",\"rows\":[";
    JsonSema(ki, s, m, l.sor, belul);
    ki << ",";
    JsonSema(ki, s, m, l.masik, belul);
    ki << "],";
    JsonLista(ki, s, m, "agreeOn", f.Bal(l.fuggoseg), belul);
    ki << ",";
    JsonLista(ki, s, m, "equal", l.nevek, belul);
    ki << ",\"distinguished\":[";
    bool elso = true;
    for (const auto& [sor, nevek] : Kituntetettek(l)) {
      ki << (elso ? "{" : ",{");
      elso = false;
      JsonSemaMezok(ki, s, m, sor, belul);
      ki << ",";
      JsonLista(ki, s, m, "names", nevek, belul);
      ki << "}";
    }
    ki << "]}";
  }
  ki << "]";
  if (belul < lepesek.size()) JsonSzamlalo(ki, "stepsCount", lepesek.size());
  ki << "}";
}

// The most cells of the lossy witness the JSON report writes (a value per row
// and name, most of them "-").
constexpr std::size_t kJsonCellak = std::size_t{1} << 22;

// The lossy witness: every name, and the chase's final rows; at most `belul`
// names ("namesCount" beside when cut) and rows (JsonBeallitas::belulLegtobb),
// and the rows whole unless rows times names pass kJsonCellak: then the
// first rows, "abridged" says so, and "rowCount" how many there are.
void JsonHajszaTabla(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const HajszaTabla& t,
                     std::uint64_t belul) {
  const auto nevDb = static_cast<std::size_t>(std::min<std::uint64_t>(t.nevDb, belul));
  const auto sorDb = static_cast<std::size_t>(std::min<std::uint64_t>(
      {t.SorDb(), belul, std::max<std::size_t>(1, kJsonCellak / std::max<std::size_t>(1, nevDb))}));
  ki << "{\"names\":[";
  for (std::size_t a = 0; a < nevDb; ++a) {
    if (a > 0) ki << ",";
    s.Teljes(m.Nev(static_cast<std::int32_t>(a)));
  }
  ki << "]";
  if (nevDb < t.nevDb) JsonSzamlalo(ki, "namesCount", t.nevDb);
  JsonSzamlalo(ki, "rowCount", t.SorDb());
  ki << ",\"abridged\":" << (sorDb < t.SorDb() ? "true" : "false");
  ki << ",\"rows\":[";
  for (std::uint32_t r = 0; r < sorDb; ++r) {
    ki << (r > 0 ? ",\n{" : "\n{");
    JsonSemaMezok(ki, s, m, r, belul);
    ki << ",\"cells\":[";
    for (std::size_t a = 0; a < nevDb; ++a) {
      ki << (a > 0 ? ",\"" : "\"") << Jel(t.Jel(r, static_cast<std::int32_t>(a))) << "\"";
    }
    ki << "]}";
  }
  ki << "]}";
}

// "lossless": the verdict, its reason, and the witness, its lists of at most
// `belul` items (JsonBeallitas::belulLegtobb).
void JsonHajsza(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint64_t belul) {
  const HajszaEredmeny& h = m.Hajszolt();
  ki << ",\n\"lossless\":{\"verdict\":\"" << HajszaValasz(m) << "\"";
  if (m.Osszegzes().nevDb == 0) {
    ki << ",\"witness\":null}";
    return;
  }
  ki << R"(,"reason":")" << kHajszaOk[static_cast<std::size_t>(h.ok)] << "\"";
  if (h.valasz == Osszekapcsolas::Nyitott) {
    ki << R"(,"message":")";
    KeretOk(s, h, h.ok);
    ki << "\"";
  }
  ki << ",";
  JsonLista(ki, s, m, "namesInNoScheme", h.hianyzoNevek, belul);
  ki << ",\"witness\":";
  if (!h.tanuKesz) {
    ki << "null";
    if (h.valasz != Osszekapcsolas::Nyitott && h.tanuOk != HajszaOk::NincsSema &&
        h.tanuOk != HajszaOk::HianyzoNev) {
      ki << R"(,"witnessMissing":")";
      KeretOk(s, h, h.tanuOk);
      ki << "\"";
    }
  } else if (h.valasz == Osszekapcsolas::Veszteseges) {
    JsonHajszaTabla(ki, s, m, h.tabla, belul);
  } else {
    JsonHajszaLepesek(ki, s, m, h, belul);
  }
  ki << "}";
}

// "repair": the schemes to add, as names and as lines, and whether they were
// verified.
void JsonJavitas(Iro& ki, JsonSzoveg& s, const Magyarazat& m) {
  const Javitas& j = m.Javitott();
  ki << ",\n\"repair\":{\"needed\":" << (j.kell ? "true" : "false");
  ki << ",\"done\":" << (j.kesz ? "true" : "false");
  ki << ",\"add\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    if (i > 0) ki << ",";
    JsonLista(ki, s, m, j.hozzaad[i].nevek);
  }
  ki << "],\"lines\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    if (i > 0) ki << ",";
    const std::vector<std::int32_t>& nevek = j.hozzaad[i].nevek;
    const std::optional<std::string> sor =
        SemaSor(m.Bontas(), Szelet<std::int32_t>(nevek.data(), nevek.size()));
    if (sor) {
      s.Teljes(*sor);
    } else {
      ki << "null";
    }
  }
  ki << "],\"key\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    ki << (i > 0 ? "," : "") << (j.hozzaad[i].kulcs ? "true" : "false");
  }
  ki << "],\"verified\":" << (j.ellenorizve && j.kesz ? "true" : "false") << "}";
}

// "chains": the count, and the first beallitas.legtobb chains whole.
void JsonLancok(Iro& ki, JsonSzoveg& s, Magyarazat& m, const JsonBeallitas& beallitas) {
  const std::uint64_t belul = beallitas.belulLegtobb;
  ki << ",\n\"chains\":{\"count\":";
  ki.Szam(m.LancDb());
  ki << ",\"items\":[";
  const auto [lancEleje, lancVege] = Bejegyzesek(beallitas, "chains", m.LancDb());
  // As for the lost dependencies, the entries before the first one written
  // are made all the same.
  for (std::size_t i = 0; i < lancVege; ++i) {
    const Lanc l = m.Lancolt(i);
    if (i < lancEleje) continue;
    ki << (i > lancEleje ? ",\n{" : "\n{");
    JsonSorok(ki, l.sorok, belul);
    ki << ",\"dependency\":";
    s.Teljes(m.FuggosegSzoveg(l.fugg));
    ki << ",\"steps\":[";
    for (std::size_t j = 0; j < l.lepesek.size() && j < belul; ++j) {
      const Lepes& lepes = l.lepesek[j];
      ki << (j > 0 ? ",{\"scheme\":" : "{\"scheme\":");
      std::uint64_t semaDb = 0;
      s.Teljes(SemaEleje(m.SemaSzoveg(lepes.sema), belul, semaDb));
      if (semaDb > belul) JsonSzamlalo(ki, "schemeCount", semaDb);
      JsonSzamlalo(ki, "schemeLine", m.SemaSora(lepes.sema));
      ki << ",";
      JsonLista(ki, s, m, "from", lepes.ebbol, belul);
      ki << ",";
      JsonLista(ki, s, m, "gives", lepes.ad, belul);
      if (beallitas.miert) JsonMiert(ki, s, m, lepes, belul);
      ki << "}";
    }
    ki << "]";
    if (belul < l.lepesek.size()) JsonSzamlalo(ki, "stepsCount", l.lepesek.size());
    ki << "}";
  }
  ki << "]}";
}

}  // namespace

void JsonIr(Magyarazat& m, const JsonBeallitas& beallitas, std::FILE* kimenet,
            const Sorlista* sorok) {
  Iro ki(kimenet);
  // One encoding for the whole report, as for the whole input: bytes that are
  // UTF-8 in one name and ISO 8859-2 in another could not both be right.
  bool utf8 = true;
  const Nevtar& nevek = m.Bontas().Nevek();
  for (std::size_t a = 0; a < nevek.Meret() && utf8; ++a) {
    utf8 = Utf8(nevek[static_cast<std::int32_t>(a)]);
  }
  JsonSzoveg s(ki, utf8);
  Elore lancok;
  if (lancok.Fajl() != nullptr) {
    Iro elore(lancok.Fajl());
    JsonSzoveg es(elore, utf8);
    JsonLancok(elore, es, m, beallitas);
    elore.Urit();
  }
  m.LancokatSzamol();
  const Osszesites& o = m.Osszegzes();
  ki << "{\"encoding\":" << (utf8 ? "\"UTF-8\"" : "\"ISO-8859-2\"");
  ki << ",\n\"summary\":{\"schemeLines\":";
  ki.Szam(o.semaSor);
  JsonSzamlalo(ki, "dependencyLines", o.fuggosegSor);
  JsonSzamlalo(ki, "distinctNames", o.nevDb);
  JsonSzamlalo(ki, "triviallyPreserved", o.trivialis);
  JsonSzamlalo(ki, "insideOneScheme", o.semaban);
  JsonSzamlalo(ki, "throughSeveralSchemes", o.levezetett);
  JsonSzamlalo(ki, "derivedFromProjections", o.levezetett);
  JsonSzamlalo(ki, "derivedInOneScheme", o.egySemabol);
  JsonSzamlalo(ki, "derivedThroughSeveralSchemes", o.tobbSemabol);
  JsonSzamlalo(ki, "lost", o.elveszett);
  ki << ",\"preserving\":" << (o.orzo ? "true" : "false");
  ki << R"(,"fdpreserveWrites":")" << MagyarItelet(o.orzo, 65001) << "\"";
  const Osszekapcsolas valasz = m.Hajszolt().valasz;
  ki << ",\"lossless\":"
     << (o.nevDb == 0 || valasz == Osszekapcsolas::Nyitott ? "null"
         : valasz == Osszekapcsolas::Vesztesegmentes       ? "true"
                                                           : "false")
     << "}";

  ki << ",\n\"lost\":{\"count\":";
  ki.Szam(m.VesztesDb());
  ki << ",\"items\":[";
  const std::uint64_t belul = beallitas.belulLegtobb;
  const auto [vesztesEleje, vesztesVege] = Bejegyzesek(beallitas, "lost", m.VesztesDb());
  // The entries before the first one written are made all the same: the
  // engine's derivations depend on the ones it made before, and an entry
  // asked for alone must be the one the whole report gives.
  for (std::size_t i = 0; i < vesztesVege; ++i) {
    const Vesztes v = m.Vesztett(i);
    if (i < vesztesEleje) continue;
    ki << (i > vesztesEleje ? ",\n{" : "\n{");
    JsonSorok(ki, v.sorok, belul);
    ki << ",\"dependency\":";
    s.Teljes(m.FuggosegSzoveg(v.fugg));
    ki << ",";
    JsonLista(ki, s, m, "z", v.z, belul);
    ki << ",";
    JsonLista(ki, s, m, "missing", v.hianyzo, belul);
    JsonSorpar(ki, s, m, i, beallitas.legtobbSema, belul);
    ki << "}";
  }
  ki << "]}";

  if (lancok.Fajl() != nullptr) {
    lancok.Atmasol(ki);
  } else {
    JsonLancok(ki, s, m, beallitas);
  }

  const std::vector<Figyelmeztetes>& intesek = m.Figyelmeztetesek();
  ki << ",\n\"warnings\":{\"count\":";
  ki.Szam(intesek.size());
  ki << ",\"items\":[";
  const auto [intesEleje, intesVege] = Bejegyzesek(beallitas, "warnings", intesek.size());
  for (std::size_t i = intesEleje; i < intesVege; ++i) {
    const Figyelmeztetes& f = intesek[i];
    ki << (i > intesEleje ? ",\n{\"line\":" : "\n{\"line\":");
    ki.Szam(f.sor);
    ki << R"(,"kind":")" << kIntesFajta[static_cast<std::size_t>(f.fajta)] << "\"";
    switch (f.fajta) {
      case Intes::SzelNev:
      case Intes::SemaNelkul:
      case Intes::NullasNev:
        ki << ",\"name\":";
        s.Teljes(m.Nev(f.nev));
        break;
      case Intes::Nyilszeru:
        ki << R"(,"holds":")" << kNyilszeruek[f.melyik] << "\"";
        break;
      case Intes::UresNev:
        ki << R"(,"side":")" << (f.melyik == 1 ? "left" : f.melyik == 2 ? "right" : "both") << "\"";
        break;
      case Intes::IsmetlodoSema:
        JsonSzamlalo(ki, "firstLine", f.elso);
        break;
      case Intes::Utf16Szeru:
        ki << R"(,"byteOrder":")" << (f.melyik == 0 ? "little-endian" : "big-endian") << "\"";
        break;
    }
    ki << R"(,"message":")";
    IntesSzovege(s, m, f);
    ki << "\"}";
  }
  ki << "]}";

  JsonHajsza(ki, s, m, belul);
  JsonJavitas(ki, s, m);

  if (sorok != nullptr) {
    ki << ",\n\"input\":{\"lines\":";
    ki.Szam(sorok->sorDb);
    ki << ",\"listed\":[";
    for (std::size_t i = 0; i < sorok->sorok.size(); ++i) {
      ki << (i > 0 ? ",\n[" : "\n[");
      ki.Szam(sorok->sorok[i].first);
      ki << ",";
      s.Teljes(sorok->sorok[i].second);
      ki << "]";
    }
    ki << "]}";
  }
  ki << "}\n";
  ki.Vege();
}

namespace {

constexpr const char* kProgram = "fdpreserve-explain";

constexpr const char* kSugo =
    "Usage: fdpreserve-explain [OPTIONS] IN\n"
    "       fdpreserve IN OUT\n"
    "fdpreserve copies IN to OUT and appends whether the decomposition in IN\n"
    "preserves its functional dependencies; fdpreserve-explain reports why: the\n"
    "lost dependencies with what the schemes give instead and two rows that show\n"
    "each one lost, the chains of schemes that preserve the others, what in IN\n"
    "looks like a typing slip, whether the decomposition is a lossless join (with\n"
    "its witness), and scheme lines to add that make it both.\n"
    "\n"
    "  -q, --quiet            print no report; the exit status tells the verdict\n"
    "  -l, --lost-only        leave the chains out of the report\n"
    "  -j, --json             print the report as one JSON object\n"
    "  -w, --why              under each chain step that goes outside its scheme,\n"
    "                         the dependencies of IN behind it\n"
    "  -c, --chase-limit=N    the work limit of the lossless-join chase and the\n"
    "                         repair (default: grows with IN, at most 10^8)\n"
    "  -h, --help             print this help\n"
    "      --version          print the version\n"
    "\n"
    "IN holds one scheme (A,B,C) or one dependency (A,B->C) per line; empty lines\n"
    "are skipped; - reads standard input. Names are separated by commas and kept\n"
    "byte for byte, spaces too; only the first \"->\" of a line splits it.\n"
    "\n"
    "Exit status: 0 preserved, 1 not preserved, 2 trouble.\n";

// A message on standard error, "fdpreserve-explain: " and the pieces. It
// allocates nothing, so that it can also report that memory ran out.
void Uzen(std::FILE* hiba, std::initializer_list<const char*> reszek) {
  std::fputs(kProgram, hiba);
  std::fputs(": ", hiba);
  for (const char* resz : reszek) std::fputs(resz, hiba);
  std::fputs("\n", hiba);
}

int RosszHasznalat(std::FILE* hiba, std::initializer_list<const char*> ok) {
  Uzen(hiba, ok);
  std::fputs("Try 'fdpreserve-explain --help'\n", hiba);
  return 2;
}

// Hands every non-empty line of the file `path` to `sor` as its number and
// its text to parse, as the tool reads it (reading.h). Returns how many lines
// the file has.
template <typename Sor>
std::uint64_t Olvas(const std::string& path, Sor sor) {
  Input be = path == "-" ? Input(stdin) : Input(path);
  Sorolvaso olvaso(be);
  while (olvaso.Kovetkezo()) sor(olvaso.Szam(), olvaso.Szoveg());
  return olvaso.SorDb();
}

// The lines of `path` that a report on its `sorDb` lines lists beside the
// warnings of `m`: all of them when there are at most beallitas.listazhato,
// else those that the warnings the report lists are about. Reads the
// file again, only as far as the last line listed.
Sorlista Kivalaszt(const std::string& path, const Magyarazat& m, std::uint64_t sorDb,
                   const JsonBeallitas& beallitas) {
  Sorlista lista;
  lista.sorDb = sorDb;
  const bool mind = sorDb <= beallitas.listazhato;
  std::vector<std::uint64_t> kellenek;  // ascending, as the warnings are
  if (!mind) {
    const std::vector<Figyelmeztetes>& intesek = m.Figyelmeztetesek();
    const auto [eleje, vege] = Bejegyzesek(beallitas, "warnings", intesek.size());
    for (std::size_t i = eleje; i < vege; ++i) {
      if (kellenek.empty() || kellenek.back() != intesek[i].sor) kellenek.push_back(intesek[i].sor);
    }
    if (kellenek.empty()) return lista;
  }
  const std::uint64_t utolso = mind ? sorDb : kellenek.back();
  std::uint64_t kovetkezo = 1;  // listing all: the first line not yet listed
  std::size_t k = 0;
  Input be(path);
  Sorolvaso olvaso(be);
  while (olvaso.Kovetkezo() && olvaso.Szam() <= utolso) {
    const std::uint64_t szam = olvaso.Szam();
    if (mind) {
      // The empty lines before it are lines too.
      for (; kovetkezo < szam; ++kovetkezo) lista.sorok.emplace_back(kovetkezo, "");
      kovetkezo = szam + 1;
    } else {
      while (k < kellenek.size() && kellenek[k] < szam) ++k;
      if (k == kellenek.size() || kellenek[k] != szam) continue;
    }
    lista.sorok.emplace_back(szam, std::string(olvaso.Szoveg()));
  }
  if (mind) {
    for (; kovetkezo <= sorDb; ++kovetkezo) lista.sorok.emplace_back(kovetkezo, "");
  }
  return lista;
}

// Runs `munka` on the input `bemenet` and turns its trouble into the one-line
// reason on `hiba` and status 2. `munka` sets the flag it is given once the
// input has been read whole, which the message about memory tells.
template <typename Munka>
int Vedett(const char* bemenet, std::FILE* hiba, Munka munka) {
  bool olvasva = false;
  errno = 0;
  try {
    return munka(olvasva);
  } catch (...) {
    return Bajjelentes(bemenet, olvasva, hiba);
  }
}

}  // namespace

int Bajjelentes(const char* bemenet, bool olvasva, std::FILE* hiba) {
  // The system's reason, when the failed call left one.
  const int hibaszam = errno;
  const char* kettospont = hibaszam != 0 ? ": " : "";
  const char* rendszer = hibaszam != 0 ? std::strerror(hibaszam) : "";
  try {
    throw;
  } catch (Exception e) {
    switch (e) {
      case OpenError:
        Uzen(hiba, {"cannot open '", bemenet, "'", kettospont, rendszer});
        break;
      case ReadError:
        Uzen(hiba, {"cannot read '", bemenet, "'", kettospont, rendszer});
        break;
      case WriteError:
        Uzen(hiba, {"cannot write the report", kettospont, rendszer});
        break;
      case EncodingError:
        Uzen(hiba, {"cannot read '", bemenet,
                    "': it is UTF-16 text; convert it first, e.g. iconv -f UTF-16 -t UTF-8 '",
                    bemenet, "' > utf8.txt"});
        break;
    }
  } catch (const std::bad_alloc&) {
    Uzen(hiba, {"out of memory ", olvasva ? "deciding '" : "reading '", bemenet, "'"});
  } catch (const std::exception& e) {
    // A failure of the library's or the system's own (a logic_error, a
    // system_error of a lock): a fault, said as such rather than ended by
    // std::terminate.
    Uzen(hiba, {"unexpected failure on '", bemenet, "': ", e.what()});
  } catch (...) {
    Uzen(hiba, {"unexpected failure on '", bemenet, "'"});
  }
  return 2;
}

int Magyaraz(int argc, const char* const* argv, std::FILE* ki, std::FILE* hiba) {
  // A reader gone or a file size limit fails the write, which is reported
  // (status 2), rather than ending the process by a signal.
  IrasiJelzesekKi();
  Parancssor p;
  try {
    p = Ertelmez(argc, argv);
  } catch (const std::bad_alloc&) {
    // Only a bad command line allocates, for its message.
    Uzen(hiba, {"out of memory reading the command line"});
    return 2;
  }
  if (!p.hiba.empty()) return RosszHasznalat(hiba, {p.hiba.c_str()});
  if (p.sugo) {
    std::fputs(kSugo, ki);
    return std::fflush(ki) == 0 ? 0 : 2;
  }
  if (p.verzio) {
    std::fprintf(ki, "%s %s\n", kProgram, FDPRESERVE_VERSION);
    return std::fflush(ki) == 0 ? 0 : 2;
  }
  const char* bemenet = p.bemenet;
  return Vedett(bemenet, hiba, [&](bool& olvasva) {
    if (p.csendes) {
      // The verdict alone, as the tool finds it: the engine may stop at the
      // first lost dependency.
      Felbontas f;
      Olvas(p.bemenet, [&f](std::uint64_t, std::string_view line) {
        if (!line.empty()) f.Hozzaad(line);
      });
      olvasva = true;
      return Motor(f).Dont(false) ? 0 : 1;
    }
    Magyarazat m;
    if (p.hajszaKeret != UINT64_MAX) m.HajszaKeret(p.hajszaKeret);
    Olvas(p.bemenet, [&m](std::uint64_t szam, std::string_view line) { m.Sor(szam, line); });
    olvasva = true;
    m.Dont();
    if (p.json) {
      JsonBeallitas beallitas;
      beallitas.miert = p.miert;
      JsonIr(m, beallitas, ki);
    } else {
      SzovegBeallitas beallitas;
      beallitas.csakVesztes = p.csakVesztes;
      beallitas.miert = p.miert;
      beallitas.kodlap = KimenetKodlapja();
      SzovegIr(m, beallitas, ki);
    }
    return m.Osszegzes().orzo ? 0 : 1;
  });
}

int JsonMagyaraz(const char* bemenet, const JsonBeallitas& beallitas, std::FILE* ki,
                 std::FILE* hiba) {
  return Vedett(bemenet, hiba, [&](bool& olvasva) {
    Magyarazat m;
    const std::uint64_t sorDb =
        Olvas(bemenet, [&m](std::uint64_t szam, std::string_view line) { m.Sor(szam, line); });
    olvasva = true;
    m.Dont();
    const Sorlista sorok = Kivalaszt(bemenet, m, sorDb, beallitas);
    JsonIr(m, beallitas, ki, &sorok);
    return m.Osszegzes().orzo ? 0 : 1;
  });
}
