#include "explain.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "jelzes.h"
#include "linefile.h"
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
      case Sors::Levezetett:
        osszesites_.levezetett += sorok;
        lanc_.push_back(d);
        break;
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
  return l;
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

// Names joined by commas, as a line of the input writes them; `""` for the
// empty name alone, which would otherwise print as nothing.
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
    ki << m.Nev(a);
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
      ki.Szoveg("the name \"").Nev(m.Nev(f.nev)).Szoveg("\" ");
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
      ki.Szoveg("the name \"").Nev(m.Nev(f.nev)).Szoveg("\" is in a dependency but in no scheme");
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
      ki.Szoveg("the name \"")
          .Nev(m.Nev(f.nev))
          .Szoveg(
              "\" holds a NUL byte (a UTF-16 file? convert it first, e.g. "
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

}  // namespace

void SzovegIr(Magyarazat& m, const SzovegBeallitas& beallitas, std::FILE* kimenet) {
  Iro ki(kimenet);
  const Osszesites& o = m.Osszegzes();
  ki << "Summary\n";
  Szamlalo(ki, "scheme lines", o.semaSor);
  Szamlalo(ki, "dependency lines", o.fuggosegSor);
  Szamlalo(ki, "distinct names", o.nevDb);
  Szamlalo(ki, "trivially preserved", o.trivialis, "(right side within left side)");
  Szamlalo(ki, "inside one scheme", o.semaban);
  Szamlalo(ki, "through two or more schemes", o.levezetett);
  Szamlalo(ki, "lost", o.elveszett);
  Cimke(ki, "verdict");
  ki << (o.orzo ? "dependency preserving" : "not dependency preserving") << "\n";
  Cimke(ki, "fdpreserve writes");
  ki << MagyarItelet(o.orzo, beallitas.kodlap) << "\n";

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
  }

  if (!beallitas.csakVesztes) {
    ki << "\nPreserved only through a chain of schemes";
    if (m.LancDb() == 0) ki << ": none";
    ki << "\n";
    for (std::size_t i = 0; i < m.LancDb(); ++i) {
      const Lanc l = m.Lancolt(i);
      Sorok(ki, l.sorok);
      ki << m.FuggosegSzoveg(l.fugg);
      ki << "\n";
      for (std::size_t j = 0; j < l.lepesek.size(); ++j) {
        const Lepes& lepes = l.lepesek[j];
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
      }
    }
  }

  const std::vector<Figyelmeztetes>& intesek = m.Figyelmeztetesek();
  ki << "\nWarnings";
  if (intesek.empty()) ki << ": none";
  ki << "\n";
  for (const Figyelmeztetes& f : intesek) Figyelmeztet(ki, m, f);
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
  const std::size_t eleje = static_cast<std::size_t>(std::min<std::uint64_t>(beallitas.kezdet, db));
  return {eleje,
          eleje + static_cast<std::size_t>(std::min<std::uint64_t>(db - eleje, beallitas.legtobb))};
}

// The kinds of warning as JSON names them, in the order of Intes.
constexpr std::string_view kIntesFajta[] = {"space",     "arrowLookalike", "notInScheme",
                                            "emptyName", "repeatedScheme", "utf16Like",
                                            "nulInName"};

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
  const Osszesites& o = m.Osszegzes();
  ki << "{\"encoding\":" << (utf8 ? "\"UTF-8\"" : "\"ISO-8859-2\"");
  ki << ",\n\"summary\":{\"schemeLines\":";
  ki.Szam(o.semaSor);
  JsonSzamlalo(ki, "dependencyLines", o.fuggosegSor);
  JsonSzamlalo(ki, "distinctNames", o.nevDb);
  JsonSzamlalo(ki, "triviallyPreserved", o.trivialis);
  JsonSzamlalo(ki, "insideOneScheme", o.semaban);
  JsonSzamlalo(ki, "throughSeveralSchemes", o.levezetett);
  JsonSzamlalo(ki, "lost", o.elveszett);
  ki << ",\"preserving\":" << (o.orzo ? "true" : "false");
  ki << R"(,"fdpreserveWrites":")" << MagyarItelet(o.orzo, 65001) << "\"}";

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
    ki << "}";
  }
  ki << "]}";

  ki << ",\n\"chains\":{\"count\":";
  ki.Szam(m.LancDb());
  ki << ",\"items\":[";
  const auto [lancEleje, lancVege] = Bejegyzesek(beallitas, "chains", m.LancDb());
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
      ki << "}";
    }
    ki << "]";
    if (belul < l.lepesek.size()) JsonSzamlalo(ki, "stepsCount", l.lepesek.size());
    ki << "}";
  }
  ki << "]}";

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
    "lost dependencies with what the schemes give instead, the chains of schemes\n"
    "that preserve the others, and what in IN looks like a typing slip.\n"
    "\n"
    "  -q, --quiet      print no report; the exit status tells the verdict\n"
    "      --lost-only  leave the chains out of the report\n"
    "      --help       print this help\n"
    "      --version    print the version\n"
    "\n"
    "IN holds one scheme (A,B,C) or one dependency (A,B->C) per line; empty lines\n"
    "are skipped. Names are separated by commas and kept byte for byte, spaces\n"
    "too; only the first \"->\" of a line splits it.\n"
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
  Input be(path);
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
  bool csendes = false;
  SzovegBeallitas beallitas;
  const char* bemenet = nullptr;
  bool opciok = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (opciok && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        opciok = false;
      } else if (arg == "-q" || arg == "--quiet") {
        csendes = true;
      } else if (arg == "--lost-only") {
        beallitas.csakVesztes = true;
      } else if (arg == "--help") {
        std::fputs(kSugo, ki);
        return std::fflush(ki) == 0 ? 0 : 2;
      } else if (arg == "--version") {
        std::fprintf(ki, "%s %s\n", kProgram, FDPRESERVE_VERSION);
        return std::fflush(ki) == 0 ? 0 : 2;
      } else {
        return RosszHasznalat(hiba, {"unknown option '", argv[i], "'"});
      }
    } else if (bemenet != nullptr) {
      return RosszHasznalat(hiba, {"one input file only, got '", bemenet, "' and '", argv[i], "'"});
    } else {
      bemenet = argv[i];
    }
  }
  if (bemenet == nullptr) return RosszHasznalat(hiba, {"no input file"});
  return Vedett(bemenet, hiba, [&](bool& olvasva) {
    const std::string path = bemenet;
    if (csendes) {
      // The verdict alone, as the tool finds it: the engine may stop at the
      // first lost dependency.
      Felbontas f;
      Olvas(path, [&f](std::uint64_t, std::string_view line) {
        if (!line.empty()) f.Hozzaad(line);
      });
      olvasva = true;
      return Motor(f).Dont(false) ? 0 : 1;
    }
    Magyarazat m;
    Olvas(path, [&m](std::uint64_t szam, std::string_view line) { m.Sor(szam, line); });
    olvasva = true;
    m.Dont();
    beallitas.kodlap = KimenetKodlapja();
    SzovegIr(m, beallitas, ki);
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
