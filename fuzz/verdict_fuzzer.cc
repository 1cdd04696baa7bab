// The preservation test on small decompositions decoded from the input bytes,
// against the definition on every input (the whole-run target can compare only
// inputs with few names, and spends most of its time on files).
//
// Names are the empty name and "A".."H". The first byte gives the number of
// schemes (low nibble) and a choice of line order (high nibble); then each
// scheme is one byte, a mask of the letters (0 stands for the empty name), and
// each further pair of bytes is a dependency, left mask and right mask. The
// lines go through the parser, so the names are exactly what a file gives.
// The verdict must equal the definition's, also with the engine's limits
// turned down so far that every input goes through its rarer paths (a base for
// the smallest class, the bit-parallel pass for most left sides, the cache
// emptied and the epochs cleared often), and must stay the same with the lines
// in reverse order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "decomposition.h"
#include "definition.h"
#include "engine.h"
#include "model.h"
#include "testing.h"

namespace {

void Ellenoriz(bool feltetel) {
  if (!feltetel) std::abort();
}

std::string Lista(std::uint8_t maszk) {
  if (maszk == 0) return "";
  std::string s;
  for (int i = 0; i < 8; ++i) {
    if ((maszk >> i & 1) == 0) continue;
    if (!s.empty()) s += ',';
    s += static_cast<char>('A' + i);
  }
  return s;
}

enum Modja { kMotor, kSzukMotor, kDefinicio };

bool Itel(const std::vector<std::string>& sorok, Modja mod) {
  const Listak b = Beolvas(sorok);
  switch (mod) {
    case kMotor:
      return Fuggosegorzo(b.semak_, b.fuggosegek_);
    case kSzukMotor: {
      const Felbontas f = Listakbol(b.semak_, b.fuggosegek_);
      Motor motor(f, Szuk());  // every limit turned down
      return motor.Dont(true);
    }
    case kDefinicio:
      break;
  }
  return DefinicioSzerint(b.semak_, b.fuggosegek_);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  if (meret == 0) return 0;
  const std::size_t semak = adat[0] & 15;
  const bool kevert = (adat[0] >> 4 & 1) != 0;  // schemes and dependencies alternate
  std::vector<std::string> sema_sorok, fuggoseg_sorok;
  std::size_t i = 1;
  for (; i < meret && sema_sorok.size() < semak; ++i) {
    // A scheme line never holds an arrow, so "" stays a scheme of the empty name.
    sema_sorok.push_back(adat[i] == 0 ? "," : Lista(adat[i]));
  }
  for (; i + 1 < meret && fuggoseg_sorok.size() < 32; i += 2) {
    fuggoseg_sorok.push_back(Lista(adat[i]) + "->" + Lista(adat[i + 1]));
  }
  std::vector<std::string> sorok;
  for (std::size_t k = 0; k < sema_sorok.size() || k < fuggoseg_sorok.size(); ++k) {
    if (kevert && k < sema_sorok.size()) sorok.push_back(sema_sorok[k]);
    if (kevert && k < fuggoseg_sorok.size()) sorok.push_back(fuggoseg_sorok[k]);
  }
  if (!kevert) {
    sorok = sema_sorok;
    sorok.insert(sorok.end(), fuggoseg_sorok.begin(), fuggoseg_sorok.end());
  }
  const bool orzo = Itel(sorok, kMotor);
  Ellenoriz(orzo == Itel(sorok, kDefinicio));
  Ellenoriz(orzo == Itel(sorok, kSzukMotor));
  const std::vector<std::string> forditva(sorok.rbegin(), sorok.rend());
  Ellenoriz(Itel(forditva, kMotor) == orzo);
  Ellenoriz(Itel(forditva, kSzukMotor) == orzo);
  return 0;
}
