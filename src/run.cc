#include "run.h"

#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "decomposition.h"
#include "engine.h"
#include "jelzes.h"
#include "linefile.h"
#include "preserve.h"
#include "reading.h"

namespace {

// The run around the analysis: opens the files, echoes the input and hands
// each text to parse to `sor` as the reading rules say (reading.h), with
// the read block it lies in (Sorolvaso::Blokk), and
// writes the verdict that `itelet()` gives after the last line.
template <typename Sor, typename Itelet>
int Korul(int argc, const char* const* argv, const Sor& sor, const Itelet& itelet) {
  // A failed write and an interruption both end the run with status 1 and
  // whole lines in the output, never by a signal.
  IrasiJelzesekKi();
  MegszakitasKezelese();
  if (argc != 3) return 1;
  try {
    Input be(argv[1]);
    if (be.UgyanazaFajl(argv[2])) return 1;
    Output ki(argv[2]);
    ki.Megszakithato();
    Sorolvaso olvaso(be);
    while (olvaso.Kovetkezo()) {
      if (olvaso.UresElotte()) ki.Hiext("");
      ki.HiextHelyben(olvaso.Sor());
      const std::string_view szoveg = olvaso.Szoveg();
      if (!szoveg.empty()) sor(szoveg, olvaso.Blokk());
    }
    ki.Hiext(::Itelet(itelet()));
    ki.Bezar();
    return 0;
  } catch (...) {
    // Whatever failed, a file, memory, or the library or the system in a way
    // of their own (a logic_error, a system_error of a lock): the output holds
    // whole lines and no verdict, and status 1 says so.
    return 1;
  }
}

// Gives this thread a file table of its own, apart from the numbering
// thread's, before the files are opened. While two threads share one table,
// Linux takes a reference to the output and its position lock on every
// write (a tenth of what a line's write costs the system); with a table
// held by one thread alone it takes neither, as for the floor's single
// thread. The numbering thread opens no file and reads none, so the files
// opened afterwards need not be in its table. Where it cannot be done, the
// writes cost what they did.
void SajatFajltabla() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static_cast<void>(unshare(CLONE_FILES));
#endif
}

}  // namespace

int Futtat(int argc, const char* const* argv) {
#if defined(M_ARENA_MAX)
  // The input's tables are built on the reading thread and the engine's on
  // this one. glibc would give the reading thread a heap of its own, and the
  // room the tables free when reading ends (a fifth of the peak) could not
  // serve the engine: a run would take up to a sixth more memory. Neither
  // thread allocates often, so one heap costs no waiting.
  mallopt(M_ARENA_MAX, 1);
#endif
  try {
    // Its tables allocate already when made: memory may run out here too.
    Felbontas felbontas;
    Sorkoteg koteg(felbontas, true);
    SajatFajltabla();
    return Korul(
        argc, argv,
        [&koteg](std::string_view line, const Olvasoblokk* blokk) { koteg.Hozzaad(line, blokk); },
        [&felbontas, &koteg] {
          koteg.Kiurit();
          felbontas.Elenged(true);
          MotorBeallitas beallitas;
          beallitas.csakItelet = true;
          Motor motor(felbontas, beallitas);
          felbontas.FuggosegeketElenged();
          return motor.Dont(false);
        });
  } catch (...) {
    return 1;  // before the files were opened, or in the analysis' own set-up
  }
}

int Futtat(int argc, const char* const* argv, const Elemzes& elemzes) {
  return Korul(
      argc, argv,
      [&elemzes](std::string_view line, const Olvasoblokk* /*blokk*/) { elemzes.sor(line); },
      elemzes.itelet);
}
