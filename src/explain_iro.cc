#include "explain_iro.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

std::string_view Karakter(char c) { return c == ' ' ? "a space" : "a tab"; }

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

std::string Jel(std::int32_t jel) {
  if (jel == 0) return "a";
  if (jel < 0) return "-";
  return "b" + std::to_string(jel);
}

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

std::pair<std::size_t, std::size_t> Bejegyzesek(const JsonBeallitas& beallitas,
                                                std::string_view kulcs, std::size_t db) {
  if (!beallitas.csak.empty() && beallitas.csak != kulcs) return {0, 0};
  const auto eleje = static_cast<std::size_t>(std::min<std::uint64_t>(beallitas.kezdet, db));
  return {eleje,
          eleje + static_cast<std::size_t>(std::min<std::uint64_t>(db - eleje, beallitas.legtobb))};
}
