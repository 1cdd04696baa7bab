#include "parse.h"

namespace {

constexpr std::string_view kNyil = "->";

}  // namespace

bool Fuggoseg(std::string_view line) { return line.find(kNyil) != std::string_view::npos; }

Halmaz Nevek(std::string_view szoveg) {
  std::vector<std::string> nevek;
  std::size_t eleje = 0;
  for (;;) {
    const std::size_t vesszo = szoveg.find(',', eleje);
    if (vesszo == std::string_view::npos) break;
    nevek.emplace_back(szoveg.substr(eleje, vesszo - eleje));
    eleje = vesszo + 1;
  }
  nevek.emplace_back(szoveg.substr(eleje));
  return Halmaz::Listabol(std::move(nevek));
}

void f(std::string_view line, std::vector<Halmaz>& lista) {
  const std::size_t nyil = line.find(kNyil);
  if (nyil == std::string_view::npos) {
    lista.push_back(Nevek(line));
    return;
  }
  lista.push_back(Nevek(line.substr(0, nyil)));
  lista.push_back(Nevek(line.substr(nyil + kNyil.size())));
}
