#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "explain.h"
#include "explain_iro.h"
#include "jelzes.h"
#include "linefile.h"
#include "parancssor.h"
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
    if (beallitas.hajszaKeret != UINT64_MAX) m.HajszaKeret(beallitas.hajszaKeret);
    const std::uint64_t sorDb =
        Olvas(bemenet, [&m](std::uint64_t szam, std::string_view line) { m.Sor(szam, line); });
    olvasva = true;
    m.Dont();
    const Sorlista sorok = Kivalaszt(bemenet, m, sorDb, beallitas);
    JsonIr(m, beallitas, ki, &sorok);
    return m.Osszegzes().orzo ? 0 : 1;
  });
}
