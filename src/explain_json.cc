#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explain.h"
#include "explain_iro.h"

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

// Names as a JSON array of strings, every one of them.
template <typename Nevek>
void JsonLista(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const Nevek& nevek) {
  ki << "[";
  bool elso = true;
  for (std::int32_t a : nevek) {
    if (!elso) ki << ",";
    elso = false;
    s.Teljes(m.Nev(a));
  }
  ki << "]";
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

// The kinds of warning as JSON names them, in the order of Intes.
constexpr std::string_view kIntesFajta[] = {"space",     "arrowLookalike", "notInScheme",
                                            "emptyName", "repeatedScheme", "utf16Like",
                                            "nulInName"};

// A scheme as a JSON object's two fields.
// A scheme's fields "scheme", its text with at most `belul` names (when cut,
// "schemeCount" says how many the whole has: JsonBeallitas::belulLegtobb),
// and "schemeLine".
void JsonSemaMezok(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint32_t sema,
                   std::uint64_t belul) {
  ki << "\"scheme\":";
  std::uint64_t db = 0;
  s.Teljes(SemaEleje(m.SemaSzoveg(sema), belul, db));
  if (db > belul) JsonSzamlalo(ki, "schemeCount", db);
  JsonSzamlalo(ki, "schemeLine", m.SemaSora(sema));
}

// A scheme as a JSON object of those two fields.
void JsonSema(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint32_t sema,
              std::uint64_t belul) {
  ki << "{";
  JsonSemaMezok(ki, s, m, sema, belul);
  ki << "}";
}

// The two rows of lost dependency i, per scheme, as "rows"; each list in it
// of at most `belul` names (JsonBeallitas::belulLegtobb).
void JsonSorpar(Iro& ki, JsonSzoveg& s, Magyarazat& m, std::size_t i, std::size_t legtobb,
                std::uint64_t belul) {
  const Ellenpelda e = m.Sorpar(i, legtobb);
  const Felbontas& f = m.Bontas();
  ki << R"(,"rows":{"schemeCount":)";
  ki.Szam(e.semaDb);
  ki << ",\"schemes\":[";
  std::vector<std::int32_t> egyezo;
  std::vector<std::int32_t> eltero;
  // (the first `belul` of the schemes the whole report lists)
  for (std::size_t k = 0; k < e.semak.size() && k < belul; ++k) {
    e.Vetit(f, e.semak[k], egyezo, eltero);
    ki << (k > 0 ? ",{" : "{");
    JsonSemaMezok(ki, s, m, e.semak[k], belul);
    ki << ",";
    const Szelet<std::int32_t> sema = f.Sema(e.semak[k]);
    JsonLista(ki, s, m, "names", sema, belul);
    // The two rows projected, a value per name listed.
    for (int sor = 1; sor <= 2; ++sor) {
      ki << (sor == 1 ? ",\"values\":[[" : "],[");
      std::uint64_t db = 0;
      for (const std::int32_t a : sema) {
        if (db == belul) break;
        ki << (db++ > 0 ? "," : "") << (sor == 2 && !e.Egyezik(a) ? "2" : "1");
      }
    }
    ki << "]],";
    JsonLista(ki, s, m, "agree", egyezo, belul);
    ki << ",";
    JsonLista(ki, s, m, "differ", eltero, belul);
    ki << "}";
  }
  ki << "],";
  JsonLista(ki, s, m, "agreeOn", f.Bal(e.fuggoseg), belul);
  ki << ",";
  JsonLista(ki, s, m, "differ", e.hianyzo, belul);
  ki << "}";
}

// The dependencies behind a chain step, as "why".
void JsonMiert(Iro& ki, JsonSzoveg& s, Magyarazat& m, const Lepes& l, std::uint64_t belul) {
  const std::vector<std::uint32_t> fuggosegek = m.Indokai(l);
  ki << ",\"why\":[";
  for (std::size_t i = 0; i < fuggosegek.size() && i < belul; ++i) {
    ki << (i > 0 ? ",{\"dependency\":" : "{\"dependency\":");
    if (m.FuggosegSzoveg(fuggosegek[i]).size() > kRovidFuggoseg) {
      ki << "null";
    } else {
      s.Teljes(m.FuggosegSzoveg(fuggosegek[i]));
    }
    JsonSzamlalo(ki, "line", m.FuggosegSora(fuggosegek[i]));
    ki << "}";
  }
  ki << "]";
  if (belul < fuggosegek.size()) JsonSzamlalo(ki, "whyCount", fuggosegek.size());
}

// The words JSON gives the reasons of the chase (HajszaOk), in its order.
constexpr std::string_view kHajszaOk[] = {"chase",     "noSchemes",         "nameInNoScheme",
                                          "noKey",     "preservingWithKey", "workLimit",
                                          "cellLimit", "selfCheck"};

// The lossless witness: at most `belul` steps, each list in them of at most
// `belul` names (JsonBeallitas::belulLegtobb).
void JsonHajszaLepesek(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const HajszaEredmeny& h,
                       std::uint64_t belul) {
  const Felbontas& f = m.Bontas();
  ki << "{\"row\":";
  JsonSema(ki, s, m, h.sor, belul);
  ki << ",\"steps\":[";
  const std::vector<HajszaLepes> lepesek = Osszevon(h.lepesek);
  for (std::size_t j = 0; j < lepesek.size() && j < belul; ++j) {
    const HajszaLepes& l = lepesek[j];
    ki << (j > 0 ? ",\n{\"dependency\":" : "\n{\"dependency\":");
    ki << "\"";
    LepesFuggoseg(s, m, l);
    ki << "\"";
    JsonSzamlalo(ki, "line", m.FuggosegSora(l.fuggoseg));
    ki << ",\"rows\":[";
    JsonSema(ki, s, m, l.sor, belul);
    ki << ",";
    JsonSema(ki, s, m, l.masik, belul);
    ki << "],";
    JsonLista(ki, s, m, "agreeOn", f.Bal(l.fuggoseg), belul);
    ki << ",";
    JsonLista(ki, s, m, "equal", l.nevek, belul);
    ki << ",\"distinguished\":[";
    bool elso = true;
    for (const auto& [sor, nevek] : Kituntetettek(l)) {
      ki << (elso ? "{" : ",{");
      elso = false;
      JsonSemaMezok(ki, s, m, sor, belul);
      ki << ",";
      JsonLista(ki, s, m, "names", nevek, belul);
      ki << "}";
    }
    ki << "]}";
  }
  ki << "]";
  if (belul < lepesek.size()) JsonSzamlalo(ki, "stepsCount", lepesek.size());
  ki << "}";
}

// The most cells of the lossy witness the JSON report writes (a value per row
// and name, most of them "-").
constexpr std::size_t kJsonCellak = std::size_t{1} << 22;

// The lossy witness: every name, and the chase's final rows; at most `belul`
// names ("namesCount" beside when cut) and rows (JsonBeallitas::belulLegtobb),
// and the rows whole unless rows times names pass kJsonCellak: then the
// first rows, "abridged" says so, and "rowCount" how many there are.
void JsonHajszaTabla(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const HajszaTabla& t,
                     std::uint64_t belul) {
  const auto nevDb = static_cast<std::size_t>(std::min<std::uint64_t>(t.nevDb, belul));
  const auto sorDb = static_cast<std::size_t>(std::min<std::uint64_t>(
      {t.SorDb(), belul, std::max<std::size_t>(1, kJsonCellak / std::max<std::size_t>(1, nevDb))}));
  ki << "{\"names\":[";
  for (std::size_t a = 0; a < nevDb; ++a) {
    if (a > 0) ki << ",";
    s.Teljes(m.Nev(static_cast<std::int32_t>(a)));
  }
  ki << "]";
  if (nevDb < t.nevDb) JsonSzamlalo(ki, "namesCount", t.nevDb);
  JsonSzamlalo(ki, "rowCount", t.SorDb());
  ki << ",\"abridged\":" << (sorDb < t.SorDb() ? "true" : "false");
  ki << ",\"rows\":[";
  for (std::uint32_t r = 0; r < sorDb; ++r) {
    ki << (r > 0 ? ",\n{" : "\n{");
    JsonSemaMezok(ki, s, m, r, belul);
    ki << ",\"cells\":[";
    for (std::size_t a = 0; a < nevDb; ++a) {
      ki << (a > 0 ? ",\"" : "\"") << Jel(t.Jel(r, static_cast<std::int32_t>(a))) << "\"";
    }
    ki << "]}";
  }
  ki << "]}";
}

// "lossless": the verdict, its reason, and the witness, its lists of at most
// `belul` items (JsonBeallitas::belulLegtobb).
void JsonHajsza(Iro& ki, JsonSzoveg& s, const Magyarazat& m, std::uint64_t belul) {
  const HajszaEredmeny& h = m.Hajszolt();
  ki << ",\n\"lossless\":{\"verdict\":\"" << HajszaValasz(m) << "\"";
  if (m.Osszegzes().nevDb == 0) {
    ki << ",\"witness\":null}";
    return;
  }
  ki << R"(,"reason":")" << kHajszaOk[static_cast<std::size_t>(h.ok)] << "\"";
  if (h.valasz == Osszekapcsolas::Nyitott) {
    ki << R"(,"message":")";
    KeretOk(s, h, h.ok);
    ki << "\"";
  }
  ki << ",";
  JsonLista(ki, s, m, "namesInNoScheme", h.hianyzoNevek, belul);
  ki << ",\"witness\":";
  if (!h.tanuKesz) {
    ki << "null";
    if (h.valasz != Osszekapcsolas::Nyitott && h.tanuOk != HajszaOk::NincsSema &&
        h.tanuOk != HajszaOk::HianyzoNev) {
      ki << R"(,"witnessMissing":")";
      KeretOk(s, h, h.tanuOk);
      ki << "\"";
    }
  } else if (h.valasz == Osszekapcsolas::Veszteseges) {
    JsonHajszaTabla(ki, s, m, h.tabla, belul);
  } else {
    JsonHajszaLepesek(ki, s, m, h, belul);
  }
  ki << "}";
}

// "repair": the schemes to add, as names and as lines, and whether they were
// verified.
void JsonJavitas(Iro& ki, JsonSzoveg& s, const Magyarazat& m) {
  const Javitas& j = m.Javitott();
  ki << ",\n\"repair\":{\"needed\":" << (j.kell ? "true" : "false");
  ki << ",\"done\":" << (j.kesz ? "true" : "false");
  ki << ",\"add\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    if (i > 0) ki << ",";
    JsonLista(ki, s, m, j.hozzaad[i].nevek);
  }
  ki << "],\"lines\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    if (i > 0) ki << ",";
    const std::vector<std::int32_t>& nevek = j.hozzaad[i].nevek;
    const std::optional<std::string> sor =
        SemaSor(m.Bontas(), Szelet<std::int32_t>(nevek.data(), nevek.size()));
    if (sor) {
      s.Teljes(*sor);
    } else {
      ki << "null";
    }
  }
  ki << "],\"key\":[";
  for (std::size_t i = 0; i < j.hozzaad.size(); ++i) {
    ki << (i > 0 ? "," : "") << (j.hozzaad[i].kulcs ? "true" : "false");
  }
  ki << "],\"verified\":" << (j.ellenorizve && j.kesz ? "true" : "false") << "}";
}

// "chains": the count, and the first beallitas.legtobb chains whole.
void JsonLancok(Iro& ki, JsonSzoveg& s, Magyarazat& m, const JsonBeallitas& beallitas) {
  const std::uint64_t belul = beallitas.belulLegtobb;
  ki << ",\n\"chains\":{\"count\":";
  ki.Szam(m.LancDb());
  ki << ",\"items\":[";
  const auto [lancEleje, lancVege] = Bejegyzesek(beallitas, "chains", m.LancDb());
  // As for the lost dependencies, the entries before the first one written
  // are made all the same.
  for (std::size_t i = 0; i < lancVege; ++i) {
    const Lepessor& lepesek = m.LancLepesei(i);
    if (i < lancEleje) continue;
    ki << (i > lancEleje ? ",\n{" : "\n{");
    JsonSorok(ki, m.LancSorai(i), belul);
    ki << ",\"dependency\":";
    s.Teljes(m.FuggosegSzoveg(m.LancFuggosege(i)));
    ki << ",\"steps\":[";
    for (std::size_t j = 0; j < lepesek.Db() && j < belul; ++j) {
      ki << (j > 0 ? ",{\"scheme\":" : "{\"scheme\":");
      std::uint64_t semaDb = 0;
      s.Teljes(SemaEleje(m.SemaSzoveg(lepesek.Sema(j)), belul, semaDb));
      if (semaDb > belul) JsonSzamlalo(ki, "schemeCount", semaDb);
      JsonSzamlalo(ki, "schemeLine", m.SemaSora(lepesek.Sema(j)));
      ki << ",";
      JsonLista(ki, s, m, "from", lepesek.Ebbol(j), belul);
      ki << ",";
      JsonLista(ki, s, m, "gives", lepesek.Ad(j), belul);
      if (beallitas.miert) JsonMiert(ki, s, m, lepesek.Lepese(j), belul);
      ki << "}";
    }
    ki << "]";
    if (belul < lepesek.Db()) JsonSzamlalo(ki, "stepsCount", lepesek.Db());
    ki << "}";
  }
  ki << "]}";
}

// "summary": the counts, the verdict, and the lossless-join answer.
void JsonOsszegzes(Iro& ki, const Magyarazat& m) {
  const Osszesites& o = m.Osszegzes();
  ki << ",\n\"summary\":{\"schemeLines\":";
  ki.Szam(o.semaSor);
  JsonSzamlalo(ki, "dependencyLines", o.fuggosegSor);
  JsonSzamlalo(ki, "distinctNames", o.nevDb);
  JsonSzamlalo(ki, "triviallyPreserved", o.trivialis);
  JsonSzamlalo(ki, "insideOneScheme", o.semaban);
  JsonSzamlalo(ki, "throughSeveralSchemes", o.levezetett);
  JsonSzamlalo(ki, "derivedFromProjections", o.levezetett);
  JsonSzamlalo(ki, "derivedInOneScheme", o.egySemabol);
  JsonSzamlalo(ki, "derivedThroughSeveralSchemes", o.tobbSemabol);
  JsonSzamlalo(ki, "lost", o.elveszett);
  ki << ",\"preserving\":" << (o.orzo ? "true" : "false");
  ki << R"(,"fdpreserveWrites":")" << MagyarItelet(o.orzo, 65001) << "\"";
  const Osszekapcsolas valasz = m.Hajszolt().valasz;
  ki << ",\"lossless\":"
     << (o.nevDb == 0 || valasz == Osszekapcsolas::Nyitott ? "null"
         : valasz == Osszekapcsolas::Vesztesegmentes       ? "true"
                                                           : "false")
     << "}";
}

// "lost": the count, and the entries that beallitas asks for.
void JsonVesztesek(Iro& ki, JsonSzoveg& s, Magyarazat& m, const JsonBeallitas& beallitas) {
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
    JsonSorpar(ki, s, m, i, beallitas.legtobbSema, belul);
    ki << "}";
  }
  ki << "]}";
}

// "warnings": the count, and the entries that beallitas asks for, each with
// its own fields and the text report's words.
void JsonIntesek(Iro& ki, JsonSzoveg& s, const Magyarazat& m, const JsonBeallitas& beallitas) {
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
}

// "input": how many lines the input has, and those of `sorok`.
void JsonBemenet(Iro& ki, JsonSzoveg& s, const Sorlista& sorok) {
  ki << ",\n\"input\":{\"lines\":";
  ki.Szam(sorok.sorDb);
  ki << ",\"listed\":[";
  for (std::size_t i = 0; i < sorok.sorok.size(); ++i) {
    ki << (i > 0 ? ",\n[" : "\n[");
    ki.Szam(sorok.sorok[i].first);
    ki << ",";
    s.Teljes(sorok.sorok[i].second);
    ki << "]";
  }
  ki << "]}";
}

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
  Elore lancok;
  if (lancok.Fajl() != nullptr) {
    Iro elore(lancok.Fajl());
    JsonSzoveg es(elore, utf8);
    JsonLancok(elore, es, m, beallitas);
    elore.Urit();
  }
  m.LancokatSzamol();
  ki << "{\"encoding\":" << (utf8 ? "\"UTF-8\"" : "\"ISO-8859-2\"");
  JsonOsszegzes(ki, m);
  JsonVesztesek(ki, s, m, beallitas);
  if (lancok.Fajl() != nullptr) {
    lancok.Atmasol(ki);
  } else {
    JsonLancok(ki, s, m, beallitas);
  }
  JsonIntesek(ki, s, m, beallitas);
  JsonHajsza(ki, s, m, beallitas.belulLegtobb);
  JsonJavitas(ki, s, m);
  if (sorok != nullptr) JsonBemenet(ki, s, *sorok);
  ki << "}\n";
  ki.Vege();
}
