#include "run.h"

#include <csignal>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "halmaz.h"
#include "linefile.h"
#include "parse.h"
#include "preserve.h"

int Futtat(int argc, const char* const* argv) { return Futtat(argc, argv, Fuggosegorzo); }

int Futtat(int argc, const char* const* argv, Elemzo elemzo) {
  // A reader that went away (SIGPIPE) and a file size limit (SIGXFSZ) would
  // end the process by a signal; ignored, they make the write fail with an
  // error like any other, and the run ends with status 1.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  if (argc != 3) return 1;
  try {
    Input be(argv[1]);
    if (be.UgyanazaFajl(argv[2])) return 1;
    Output ki(argv[2]);
    Listak listak;
    std::string sor;
    Status status = Ok;
    bool ures_elotte = false;
    std::size_t eleje = be.ElsoSorEleje();  // past a byte-order mark on the first line
    while (status == Ok) {
      be.Read(sor, status);
      if (sor.empty()) {
        ures_elotte = true;  // a run at the end of the input writes nothing: the loop ends
        continue;
      }
      if (ures_elotte) ki.Hiext("");
      ures_elotte = false;
      ki.Hiext(sor);
      // A first line of nothing but the mark is echoed and holds no names.
      if (sor.size() > eleje) Besorol(std::string_view(sor).substr(eleje), listak);
      eleje = 0;
    }
    ki.Hiext(Itelet(elemzo(listak.semak_, listak.fuggosegek_)));
    ki.Bezar();
    return 0;
  } catch (Exception) {
    return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}
