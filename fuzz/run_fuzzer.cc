// Whole runs of the tool: the input bytes become the input file, Futtat runs
// on it, and the output file is checked against two models written here from
// scratch, independent of the tool's code:
// - the echo: the bytes cut at every line feed, a carriage return directly
//   before a line feed dropped, empty lines before a non-empty one folded into
//   one empty line, empty lines at the end giving nothing;
// - the verdict: whenever the input holds at most 8 distinct names, the answer
//   from the definition (closure under the projections onto every subset of
//   every scheme), on lines parsed here by a parser of our own.
// A run on a readable file must always end with status 0, and one on a file
// that starts with a UTF-16 byte-order mark with status 1 and no output; a
// UTF-8 byte-order mark is echoed but is no part of the first name. The same
// file is also read under the Windows text rules, where a byte 0x1A ends the
// input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "definition.h"
#include "halmaz.h"
#include "linefile.h"
#include "preserve.h"
#include "run.h"

namespace {

void Ellenoriz(bool feltetel) {
  if (!feltetel) std::abort();
}

// A folder of its own for the two files, removed at exit: in $TMPDIR, or in
// memory (/dev/shm) where there is one, since every run writes both files.
class Mappa {
 public:
  Mappa() {
    const char* tmp = std::getenv("TMPDIR");
    const char* hol = tmp != nullptr && *tmp != '\0'         ? tmp
                      : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm"
                                                             : "/tmp";
    std::string minta = std::string(hol) + "/fdpreserve_fuzz.XXXXXX";
    Ellenoriz(mkdtemp(minta.data()) != nullptr);
    ut = minta;
    be = ut + "/in";
    ki = ut + "/out";
  }
  ~Mappa() {
    std::remove(be.c_str());
    std::remove(ki.c_str());
    rmdir(ut.c_str());
  }
  std::string ut, be, ki;
};

void Ir(const std::string& ut, const std::uint8_t* adat, std::size_t meret) {
  std::FILE* f = std::fopen(ut.c_str(), "wb");
  Ellenoriz(f != nullptr);
  Ellenoriz(std::fwrite(adat, 1, meret, f) == meret);
  Ellenoriz(std::fclose(f) == 0);
}

std::string Olvas(const std::string& ut) {
  std::FILE* f = std::fopen(ut.c_str(), "rb");
  Ellenoriz(f != nullptr);
  std::string s;
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) s.append(puffer, n);
  std::fclose(f);
  return s;
}

// The lines as the tool must see them.
std::vector<std::string> Sorok(const std::string& bajtok) {
  std::vector<std::string> sorok(1);
  for (char c : bajtok) {
    if (c != '\n') {
      sorok.back() += c;
      continue;
    }
    if (!sorok.back().empty() && sorok.back().back() == '\r') sorok.back().pop_back();
    sorok.emplace_back();
  }
  return sorok;
}

std::string Visszhang(const std::vector<std::string>& sorok) {
  std::string ki;
  bool ures_elotte = false;
  for (const std::string& sor : sorok) {
    if (sor.empty()) {
      ures_elotte = true;
      continue;
    }
    if (ures_elotte) ki += '\n';
    ures_elotte = false;
    ki += sor + '\n';
  }
  return ki;
}

std::set<std::string> Vagas(const std::string& s) {
  std::set<std::string> nevek;
  std::size_t eleje = 0;
  for (std::size_t vesszo; (vesszo = s.find(',', eleje)) != std::string::npos; eleje = vesszo + 1) {
    nevek.insert(s.substr(eleje, vesszo - eleje));
  }
  nevek.insert(s.substr(eleje));
  return nevek;
}

Halmaz Halmazza(const std::set<std::string>& nevek) {
  Halmaz h;
  for (const std::string& nev : nevek) h.Betesz(nev);
  return h;
}

// The verdict from the definition; false in `ismert` when the input has too many
// names for it. Repeated lines are dropped first: they change nothing, and the
// definition's cost grows with every scheme.
bool Definicio(std::vector<std::string> sorok, bool& ismert) {
  std::set<std::set<std::string>> semak;
  std::set<std::pair<std::set<std::string>, std::set<std::string>>> fuggosegek;
  std::set<std::string> osszes;
  if (sorok[0].compare(0, 3, "\xEF\xBB\xBF") == 0) sorok[0].erase(0, 3);
  for (const std::string& sor : sorok) {
    if (sor.empty()) continue;
    const std::size_t nyil = sor.find("->");
    if (nyil == std::string::npos) {
      const auto sema = semak.insert(Vagas(sor)).first;
      osszes.insert(sema->begin(), sema->end());
    } else {
      const auto bal = Vagas(sor.substr(0, nyil)), jobb = Vagas(sor.substr(nyil + 2));
      osszes.insert(bal.begin(), bal.end());
      osszes.insert(jobb.begin(), jobb.end());
      fuggosegek.emplace(bal, jobb);
    }
  }
  ismert = osszes.size() <= 8;
  if (!ismert) return false;
  std::vector<Halmaz> s, f;
  for (const auto& sema : semak) s.push_back(Halmazza(sema));
  for (const auto& [bal, jobb] : fuggosegek) {
    f.push_back(Halmazza(bal));
    f.push_back(Halmazza(jobb));
  }
  return DefinicioSzerint(s, f);
}

// Every line Input delivers under `mod`: all Ok but the last, which is End.
void Beolvasas(const std::string& ut, Szovegmod mod, const std::vector<std::string>& vart) {
  Input be(ut, mod);
  std::string sor;
  Status st = Ok;
  for (std::size_t i = 0; i < vart.size(); ++i) {
    be.Read(sor, st);
    Ellenoriz(sor == vart[i] && st == (i + 1 < vart.size() ? Ok : End));
  }
  be.Read(sor, st);  // after End: End again, the line left as it was
  Ellenoriz(sor == vart.back() && st == End);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  static const Mappa mappa;
  Ir(mappa.be, adat, meret);
  std::remove(mappa.ki.c_str());
  const char* argv[] = {"fdpreserve", mappa.be.c_str(), mappa.ki.c_str(), nullptr};
  const int status = Futtat(3, argv);

  const std::string bemenet(reinterpret_cast<const char*>(adat), meret);
  if (bemenet.compare(0, 2, "\xFF\xFE") == 0 || bemenet.compare(0, 2, "\xFE\xFF") == 0) {
    Ellenoriz(status == 1 && access(mappa.ki.c_str(), F_OK) != 0);
    return 0;
  }
  Ellenoriz(status == 0);
  const std::vector<std::string> sorok = Sorok(bemenet);
  Beolvasas(mappa.be, Szovegmod{true, true}, Sorok(bemenet.substr(0, bemenet.find('\x1A'))));
  const std::string kimenet = Olvas(mappa.ki);
  const std::string visszhang = Visszhang(sorok);
  Ellenoriz(kimenet.compare(0, visszhang.size(), visszhang) == 0);
  const std::string itelet = kimenet.substr(visszhang.size());
  Ellenoriz(itelet == Itelet(true) + '\n' || itelet == Itelet(false) + '\n');
  bool ismert = false;
  const bool orzo = Definicio(sorok, ismert);
  if (ismert) Ellenoriz(itelet == Itelet(orzo) + '\n');
  return 0;
}
