#include "explain.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "linefile.h"
#include "parse.h"
#include "preserve.h"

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

}  // namespace

Magyarazat::Magyarazat(MotorBeallitas beallitas) : beallitas_(beallitas) {}

void Magyarazat::SzelNevek(std::string_view szoveg, std::uint64_t sor) {
  if (szoveg.find_first_of(" \t") == std::string_view::npos) return;
  Vag(szoveg, [&](std::string_view nev) {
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

void Magyarazat::Sor(std::string_view line) {
  ++sor_;
  if (line.empty()) return;
  const std::size_t semaElotte = f_.SemaDb();
  const std::size_t fuggElotte = f_.FuggosegDb();
  const Felbontas::Sor s = f_.Hozzaad(line);
  if (s.fuggoseg) {
    ++osszesites_.fuggosegSor;
    if (s.szam == fuggElotte) {
      fuggSora_.push_back(sor_);
      fuggSzoveg_.append(line);
      fuggEleje_.push_back(fuggSzoveg_.size());
    } else {
      ismetles_.emplace_back(s.szam, sor_);
    }
    const std::size_t nyil = Nyil(line);
    const std::string_view bal = line.substr(0, nyil);
    const std::string_view jobb = line.substr(nyil + kNyil.size());
    const int ures = (UresNevVan(bal) ? 1 : 0) | (UresNevVan(jobb) ? 2 : 0);
    if (ures != 0) {
      Figyelmeztetes f;
      f.fajta = Intes::UresNev;
      f.sor = sor_;
      f.melyik = static_cast<std::uint8_t>(ures);
      intesek_.push_back(f);
    }
    SzelNevek(bal, sor_);
    SzelNevek(jobb, sor_);
    return;
  }
  ++osszesites_.semaSor;
  if (s.szam == semaElotte) {
    semaSora_.push_back(sor_);
    semaSzoveg_.append(line);
    semaEleje_.push_back(semaSzoveg_.size());
  } else {
    Figyelmeztetes f;
    f.fajta = Intes::IsmetlodoSema;
    f.sor = sor_;
    f.elso = semaSora_[s.szam];
    intesek_.push_back(f);
  }
  for (std::size_t i = 0; i < std::size(kNyilszeruek); ++i) {
    if (line.find(kNyilszeruek[i]) == std::string_view::npos) continue;
    Figyelmeztetes f;
    f.fajta = Intes::Nyilszeru;
    f.sor = sor_;
    f.melyik = static_cast<std::uint8_t>(i);
    intesek_.push_back(f);
    break;
  }
  SzelNevek(line, sor_);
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

void Figyelmeztet(Iro& ki, const Magyarazat& m, const Figyelmeztetes& f) {
  ki << "  line ";
  ki.Szam(f.sor);
  ki << ": ";
  switch (f.fajta) {
    case Intes::SzelNev:
      ki << "the name \"" << m.Nev(f.nev) << "\" ";
      if (f.elol != 0) ki << "begins with " << Karakter(f.elol);
      if (f.elol != 0 && f.hatul != 0) ki << " and ";
      if (f.hatul != 0) ki << "ends with " << Karakter(f.hatul);
      ki << " (names keep their spaces)";
      break;
    case Intes::Nyilszeru:
      ki << R"(a scheme line (it has no "->") that holds ")" << kNyilszeruek[f.melyik]
         << "\": a dependency meant?";
      break;
    case Intes::SemaNelkul:
      ki << "the name \"" << m.Nev(f.nev) << "\" is in a dependency but in no scheme";
      break;
    case Intes::UresNev:
      ki << (f.melyik == 1   ? "the left side holds"
             : f.melyik == 2 ? "the right side holds"
                             : "both sides hold")
         << " the empty name (a side with nothing, two commas in a row, or a comma at an end)";
      break;
    case Intes::IsmetlodoSema:
      ki << "the scheme repeats the one of line ";
      ki.Szam(f.elso);
      break;
  }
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

// Hands every line of the file `path` to `sor`, as the tool reads it: the
// first line from past a UTF-8 byte-order mark (a line of nothing but the
// mark holds no names, as an empty line).
template <typename Sor>
void Olvas(const std::string& path, Sor sor) {
  Input be(path);
  std::string line;
  Status status = Ok;
  std::size_t eleje = be.ElsoSorEleje();
  while (status == Ok) {
    be.Read(line, status);
    // The text after the last line feed is a line only when it is not empty.
    if (status == End && line.empty()) break;
    sor(std::string_view(line).substr(std::min(eleje, line.size())));
    eleje = 0;
  }
}

}  // namespace

int Magyaraz(int argc, const char* const* argv, std::FILE* ki, std::FILE* hiba) {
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
  bool olvasva = false;
  errno = 0;
  try {
    const std::string path = bemenet;
    if (csendes) {
      // The verdict alone, as the tool finds it: the engine may stop at the
      // first lost dependency.
      Felbontas f;
      Olvas(path, [&f](std::string_view line) {
        if (!line.empty()) f.Hozzaad(line);
      });
      olvasva = true;
      return Motor(f).Dont(false) ? 0 : 1;
    }
    Magyarazat m;
    Olvas(path, [&m](std::string_view line) { m.Sor(line); });
    olvasva = true;
    m.Dont();
    beallitas.kodlap = KimenetKodlapja();
    SzovegIr(m, beallitas, ki);
    return m.Osszegzes().orzo ? 0 : 1;
  } catch (Exception e) {
    // The system's reason, when the failed call left one.
    const int hibaszam = errno;
    const char* kettospont = hibaszam != 0 ? ": " : "";
    const char* rendszer = hibaszam != 0 ? std::strerror(hibaszam) : "";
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
    return 2;
  } catch (const std::bad_alloc&) {
    Uzen(hiba, {"out of memory ", olvasva ? "deciding '" : "reading '", bemenet, "'"});
    return 2;
  }
}
