#include "parancssor.h"

#include <charconv>
#include <string_view>

namespace {

enum class Opcio : std::uint8_t { Csendes, CsakVesztes, Json, Miert, Sugo, Verzio, Hajsza };

struct Leiras {
  Opcio opcio;
  char betu;  // '\0': long only
  std::string_view nev;
  bool ertekes;  // takes a value
};

constexpr Leiras kOpciok[] = {
    {Opcio::Csendes, 'q', "quiet", false},     {Opcio::CsakVesztes, 'l', "lost-only", false},
    {Opcio::Json, 'j', "json", false},         {Opcio::Miert, 'w', "why", false},
    {Opcio::Sugo, 'h', "help", false},         {Opcio::Verzio, '\0', "version", false},
    {Opcio::Hajsza, 'c', "chase-limit", true},
};

// Sets what option `l` asks for, with `ertek` its value; false (and the
// reason in p.hiba) when the value is no number.
bool Beallit(Parancssor& p, const Leiras& l, std::string_view ertek) {
  switch (l.opcio) {
    case Opcio::Csendes:
      p.csendes = true;
      break;
    case Opcio::CsakVesztes:
      p.csakVesztes = true;
      break;
    case Opcio::Json:
      p.json = true;
      break;
    case Opcio::Miert:
      p.miert = true;
      break;
    case Opcio::Sugo:
      p.sugo = true;
      break;
    case Opcio::Verzio:
      p.verzio = true;
      break;
    case Opcio::Hajsza: {
      std::uint64_t n = 0;
      const auto [vege, hiba] = std::from_chars(ertek.data(), ertek.data() + ertek.size(), n);
      if (ertek.empty() || hiba != std::errc() || vege != ertek.data() + ertek.size() || n == 0) {
        p.hiba = "invalid value '" + std::string(ertek) + "' for --" + std::string(l.nev) +
                 " (a whole number from 1)";
        return false;
      }
      p.hajszaKeret = n;
      break;
    }
  }
  return true;
}

// The long option `nev` names (whole, or a prefix of one option alone), or
// nullptr with the reason in p.hiba.
const Leiras* Hosszu(Parancssor& p, std::string_view nev) {
  const Leiras* talalt = nullptr;
  int db = 0;
  for (const Leiras& l : kOpciok) {
    if (l.nev == nev) return &l;
    if (l.nev.substr(0, nev.size()) == nev) {
      talalt = &l;
      ++db;
    }
  }
  if (db == 1) return talalt;
  p.hiba = (db == 0 ? "unknown option '--" : "ambiguous option '--") + std::string(nev) + "'";
  return nullptr;
}

}  // namespace

Parancssor Ertelmez(int argc, const char* const* argv) {
  Parancssor p;
  bool opciok = true;
  const auto bemenet = [&p](const char* arg) {
    if (p.bemenet != nullptr) {
      p.hiba = std::string("one input file only, got '") + p.bemenet + "' and '" + arg + "'";
      return;
    }
    p.bemenet = arg;
  };
  for (int i = 1; i < argc && p.hiba.empty(); ++i) {
    const std::string_view arg = argv[i];
    if (!opciok || arg.size() < 2 || arg[0] != '-') {
      bemenet(argv[i]);
    } else if (arg == "--") {
      opciok = false;
    } else if (arg[1] == '-') {
      const std::size_t egyenlo = arg.find('=');
      const Leiras* l = Hosszu(
          p,
          arg.substr(2, egyenlo == std::string_view::npos ? std::string_view::npos : egyenlo - 2));
      if (l == nullptr) break;
      const std::string_view nev = l->nev;
      if (egyenlo != std::string_view::npos) {
        if (!l->ertekes) {
          p.hiba = "option '--" + std::string(nev) + "' takes no value";
        } else {
          Beallit(p, *l, arg.substr(egyenlo + 1));
        }
      } else if (l->ertekes) {
        if (i + 1 == argc) {
          p.hiba = "option '--" + std::string(nev) + "' needs a value";
        } else {
          Beallit(p, *l, argv[++i]);
        }
      } else {
        Beallit(p, *l, {});
      }
    } else {
      // Letters, each an option; one that takes a value takes the rest of
      // the word, or the next word.
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const Leiras* l = nullptr;
        for (const Leiras& o : kOpciok) {
          if (o.betu != '\0' && o.betu == arg[k]) l = &o;
        }
        if (l == nullptr) {
          p.hiba = "unknown option '-" + std::string(1, arg[k]) + "'";
          break;
        }
        if (!l->ertekes) {
          Beallit(p, *l, {});
          continue;
        }
        if (k + 1 < arg.size()) {
          Beallit(p, *l, arg.substr(k + 1));
        } else if (i + 1 == argc) {
          p.hiba = "option '-" + std::string(1, l->betu) + "' needs a value";
        } else {
          Beallit(p, *l, argv[++i]);
        }
        break;
      }
    }
  }
  if (p.hiba.empty() && p.bemenet == nullptr && !p.sugo && !p.verzio) p.hiba = "no input file";
  return p;
}
