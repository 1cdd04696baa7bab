// The pieces that both forms of the companion's report, the text
// (explain_text.cc) and the JSON (explain_json.cc), write with, so that the
// two say the same thing in the same words; and the choice of the JSON lists'
// entries, which the run (explain_run.cc) also makes to pick the input's lines;
// and the test of a name's ends that the model (explain.cc) warns by and the
// text quotes by. Inside the report's units only: callers use explain.h.
#ifndef FDPRESERVE_EXPLAIN_IRO_H_
#define FDPRESERVE_EXPLAIN_IRO_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explain.h"
#include "linefile.h"

// A space or a tab: what a name may begin or end with unseen.
inline bool Szel(char c) { return c == ' ' || c == '\t'; }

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
  // The report's own words and the input's bytes: text takes both as they
  // are, JSON (JsonSzoveg) does not.
  Iro& Szoveg(std::string_view s) { return *this << s; }
  Iro& Nev(std::string_view s) { return *this << s; }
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

// A name in quotes, so that a space at its ends shows. One form for every
// place that quotes a name: `ki` takes the quotes through Szoveg and the
// name's bytes through Nev.
template <typename Ki>
void Idez(Ki& ki, std::string_view nev) {
  ki.Szoveg("\"").Nev(nev).Szoveg("\"");
}

// How a warning names the character at an end of a name.
std::string_view Karakter(char c);

// What warning `f` says, after its line number. One wording for every form of
// the report: `ki` takes the fixed words through Szoveg, the input's bytes
// through Nev, and numbers through Szam.
template <typename Ki>
void IntesSzovege(Ki& ki, const Magyarazat& m, const Figyelmeztetes& f) {
  switch (f.fajta) {
    case Intes::SzelNev:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(" ");
      if (f.elol != 0) ki.Szoveg("begins with ").Szoveg(Karakter(f.elol));
      if (f.elol != 0 && f.hatul != 0) ki.Szoveg(" and ");
      if (f.hatul != 0) ki.Szoveg("ends with ").Szoveg(Karakter(f.hatul));
      ki.Szoveg(" (names keep their spaces)");
      break;
    case Intes::Nyilszeru:
      ki.Szoveg(R"(a scheme line (it has no "->") that holds ")")
          .Szoveg(kNyilszeruek[f.melyik])
          .Szoveg("\": a dependency meant?");
      break;
    case Intes::SemaNelkul:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(" is in a dependency but in no scheme");
      break;
    case Intes::UresNev:
      ki.Szoveg(f.melyik == 1   ? "the left side holds"
                : f.melyik == 2 ? "the right side holds"
                                : "both sides hold")
          .Szoveg(
              " the empty name (a side with nothing, two commas in a row, or a comma at an end)");
      break;
    case Intes::IsmetlodoSema:
      ki.Szoveg("the scheme repeats the one of line ").Szam(f.elso);
      break;
    case Intes::Utf16Szeru:
      ki.Szoveg(
            "NUL bytes at every other position, as in UTF-16 text without a byte-order "
            "mark: convert the file first, e.g. iconv -f ")
          .Szoveg(f.melyik == 0 ? "UTF-16LE" : "UTF-16BE")
          .Szoveg(" -t UTF-8 IN > utf8.txt");
      break;
    case Intes::NullasNev:
      ki.Szoveg("the name ");
      Idez(ki, m.Nev(f.nev));
      ki.Szoveg(
          " holds a NUL byte (a UTF-16 file? convert it first, e.g. "
          "iconv -f UTF-16LE -t UTF-8 IN > utf8.txt)");
      break;
  }
}

// The lossless-join verdict in a word or two, for the summary.
std::string_view HajszaValasz(const Magyarazat& m);

// The longest dependency text that a step names; a longer one is named by its line.
constexpr std::size_t kRovidFuggoseg = 100;

// The part of dependency d that a step of the chase uses, in the input's
// syntax: its left side and the names the step makes equal.
template <typename Ki>
void LepesFuggoseg(Ki& ki, const Magyarazat& m, const HajszaLepes& l) {
  bool elso = true;
  for (const std::int32_t a : m.Bontas().Bal(l.fuggoseg)) {
    ki.Szoveg(elso ? "" : ",").Nev(m.Nev(a));
    elso = false;
  }
  ki.Szoveg("->");
  elso = true;
  for (const std::int32_t a : l.nevek) {
    ki.Szoveg(elso ? "" : ",").Nev(m.Nev(a));
    elso = false;
  }
}

// The symbol of a cell of the chase's final rows: a the distinguished
// value, bK the K-th value that cells of the column share, - a value that no
// other cell holds.
std::string Jel(std::int32_t jel);

// What step `l` made distinguished: per row, in the order the rows first
// come, the names ascending. O(cells * rows) for the step's cells.
std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> Kituntetettek(
    const HajszaLepes& l);

// Why the chase could not decide, or could not give its witness, and the
// option that raises the limit. One wording for every form of the report.
template <typename Ki>
void KeretOk(Ki& ki, const HajszaEredmeny& h, HajszaOk ok) {
  switch (ok) {
    case HajszaOk::MunkaKeret:
      ki.Szoveg("the chase stopped at its work limit, after ")
          .Szam(h.munka)
          .Szoveg(" steps; --chase-limit=N raises it");
      break;
    case HajszaOk::CellaKeret:
      ki.Szoveg("the chase stopped at its limit of cells held, with ")
          .Szam(h.cellak)
          .Szoveg("; --chase-limit=N raises it (to N/16 cells)");
      break;
    case HajszaOk::Ellenorzes:
      ki.Szoveg("a witness failed its own check, a fault of this program: please report it");
      break;
    default:
      ki.Szoveg("no witness was asked for");
      break;
  }
}

// The witness's steps with each run of steps by one dependency between the
// same two rows made one, as a reader would take them. A run's names are
// sorted again at each step it takes in: O(s * n log n) for s steps and n names.
std::vector<HajszaLepes> Osszevon(const std::vector<HajszaLepes>& lepesek);

// A section of the report written ahead into a temporary file, so that the
// chains are derived once: the summary before them counts them by their
// derivations. Without a temporary file the section is written in its place,
// and the chains derived twice.
class Elore {
 public:
  Elore() : f_(std::tmpfile()) {}
  ~Elore() {
    if (f_ != nullptr) std::fclose(f_);
  }
  Elore(const Elore&) = delete;
  Elore& operator=(const Elore&) = delete;
  std::FILE* Fajl() const { return f_; }
  // Copies what was written to `ki`.
  void Atmasol(Iro& ki) {
    if (std::fflush(f_) != 0 || std::fseek(f_, 0, SEEK_SET) != 0) throw WriteError;
    char puffer[1 << 14];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f_)) > 0;) {
      ki << std::string_view(puffer, n);
    }
    if (std::ferror(f_) != 0) throw WriteError;
  }

 private:
  std::FILE* f_;
};

// The entries [eleje, vege) of the list `kulcs` of `db` entries that the
// report writes (JsonBeallitas: kezdet, legtobb, csak).
std::pair<std::size_t, std::size_t> Bejegyzesek(const JsonBeallitas& beallitas,
                                                std::string_view kulcs, std::size_t db);

#endif  // FDPRESERVE_EXPLAIN_IRO_H_
