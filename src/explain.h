// fdpreserve-explain: the report that tells why a decomposition does or does
// not preserve its dependencies.
//
// The report is built in two halves, so that more than one form of it can be
// written from the same model (the text for the terminal, and JSON for
// programs such as the browser page): `Magyarazat` reads the input with the
// tool's reader, parser and engine and decides every dependency; a writer,
// `SzovegIr` or `JsonIr`, then walks the model and prints as it goes. The
// model keeps only what the report cannot do without: the text and a few
// integers per distinct scheme and dependency, two integers per repeated line,
// and the warnings. Z and the chain of a dependency are computed when the
// writer asks for them and dropped once written, so a report on a million
// dependencies is never held whole.
#ifndef FDPRESERVE_EXPLAIN_H_
#define FDPRESERVE_EXPLAIN_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "celiranyos.h"
#include "decomposition.h"
#include "ellenpelda.h"
#include "engine.h"
#include "hajsza.h"
#include "javitas.h"
#include "miert.h"

// The counts of the summary. Dependency lines are counted per line: a line
// that repeats an earlier one counts again, in the class of the first.
struct Osszesites {
  std::uint64_t semaSor = 0;      // scheme lines
  std::uint64_t fuggosegSor = 0;  // dependency lines
  std::uint64_t nevDb = 0;        // distinct names
  std::uint64_t trivialis = 0;    // right side within the left side
  std::uint64_t semaban = 0;      // all names inside one scheme
  // Derived from the schemes' projections (neither trivial nor inside one
  // scheme), and of them those whose derivation uses one scheme alone (A,C->B
  // from A->B in A,B) and those whose derivation uses two or more: these two
  // are whole once every chain has been derived (Magyarazat::LancokatSzamol).
  std::uint64_t levezetett = 0;
  std::uint64_t egySemabol = 0;
  std::uint64_t tobbSemabol = 0;
  std::uint64_t elveszett = 0;  // lost
  bool orzo = true;             // the verdict
};

// A lost dependency, with the lines that state it.
struct Vesztes {
  std::uint32_t fugg = 0;             // its number in the Felbontas
  std::vector<std::uint64_t> sorok;   // the lines that state it, ascending
  std::vector<std::int32_t> z;        // what the schemes give from its left side
  std::vector<std::int32_t> hianyzo;  // the names of its right side outside z
};

// A dependency preserved only through a chain of schemes.
struct Lanc {
  std::uint32_t fugg = 0;
  std::vector<std::uint64_t> sorok;
  std::vector<Lepes> lepesek;  // in the order they give the names (engine.h)
};

// What a warning is about. None of them changes the verdict.
enum class Intes : std::uint8_t {
  SzelNev,        // a name begins or ends with a space or a tab
  Nyilszeru,      // a scheme line holds something like an arrow
  SemaNelkul,     // a name of a dependency is in no scheme
  UresNev,        // a side of a dependency holds the empty name
  IsmetlodoSema,  // a scheme line has the names of an earlier one
  Utf16Szeru,     // NUL at every other byte, as in UTF-16 without a byte-order mark
  NullasNev,      // a name holds a NUL byte
};

struct Figyelmeztetes {
  std::uint64_t sor = 0;  // the line it is about
  // IsmetlodoSema: the line of the first scheme with these names.
  std::uint64_t elso = 0;
  // SzelNev, SemaNelkul, NullasNev: the name.
  std::int32_t nev = -1;
  Intes fajta = Intes::SzelNev;
  // SzelNev: the first and last byte of the name when a space or tab, else 0.
  char elol = 0;
  char hatul = 0;
  // Nyilszeru: which look-alike (kNyilszeruek); UresNev: 1 left side, 2 right
  // side, 3 both; Utf16Szeru: 0 little-endian (the NULs at odd offsets of the
  // file), 1 big-endian.
  std::uint8_t melyik = 0;
};

// What a scheme line may hold in place of the arrow, as the warning prints it.
constexpr std::string_view kNyilszeruek[] = {"=>", "\xE2\x86\x92", "- >"};

class Magyarazat {
 public:
  explicit Magyarazat(MotorBeallitas beallitas = {});

  // The work limit of the lossless-join chase and of the repair, in place of
  // their defaults (hajsza.h, javitas.h); the chase may then hold a sixteenth
  // as many cells (at least its default). Before Dont.
  void HajszaKeret(std::uint64_t munka);
  // Turned down by tests, before Dont.
  void Beallit(const HajszaBeallitas& hajsza, const JavitasBeallitas& javitas) {
    hajszaBeallitas_ = hajsza;
    javitasBeallitas_ = javitas;
  }

  // Line `szam` of the input and `line`, its text to parse, as Sorolvaso gives
  // them (reading.h): numbers ascend, and an empty text adds nothing.
  void Sor(std::uint64_t szam, std::string_view line);
  // After the last line: decides every dependency, whether the decomposition
  // is a lossless join (the chase, hajsza.h) and the repair (javitas.h).
  // The lines cannot be added to afterwards. Costs the engine's test, the
  // chase and the repair, each within its limits.
  void Dont();

  const Osszesites& Osszegzes() const { return osszesites_; }
  // The lost dependencies and the chains, one entry per distinct dependency,
  // in the order of their first lines. Each entry is computed when asked for;
  // a chain asked for is counted by the schemes its derivation uses.
  std::size_t VesztesDb() const { return vesztes_.size(); }
  Vesztes Vesztett(std::size_t i);
  std::size_t LancDb() const { return lanc_.size(); }
  Lanc Lancolt(std::size_t i);
  // Chain i's dependency and the lines that state it, as Lancolt gives them.
  std::uint32_t LancFuggosege(std::size_t i) const { return lanc_[i]; }
  std::vector<std::uint64_t> LancSorai(std::size_t i) const { return Sorai(lanc_[i]); }
  // The steps of chain i alone, packed (derivation.h), valid until the next
  // call; counted as Lancolt counts it. Allocates nothing per step.
  const Lepessor& LancLepesei(std::size_t i);
  // Derives the chains not asked for yet, so that the summary's split of the
  // derived dependencies is whole. A writer asks for the chains it shows
  // first, so that each is derived once.
  void LancokatSzamol();
  // The lossless-join answer with its witness, and the repair.
  const HajszaEredmeny& Hajszolt() const { return hajsza_; }
  const Javitas& Javitott() const { return javitas_; }
  // Two rows that break lost dependency i (as Vesztett(i) numbers them) while
  // every scheme accepts them, with the first `legtobb` schemes that hold a
  // name of it (ellenpelda.h).
  Ellenpelda Sorpar(std::size_t i, std::size_t legtobb);
  // The dependencies of the input behind a step of a chain (miert.h).
  std::vector<std::uint32_t> Indokai(const Lepes& lepes);
  // The line that first states dependency d.
  std::uint64_t FuggosegSora(std::uint32_t d) const { return fuggSora_[d]; }
  // The warnings, ordered by line.
  const std::vector<Figyelmeztetes>& Figyelmeztetesek() const { return intesek_; }

  const Felbontas& Bontas() const { return f_; }
  std::string_view Nev(std::int32_t a) const { return f_.Nevek()[a]; }
  // Dependency d as its first line wrote it.
  std::string_view FuggosegSzoveg(std::uint32_t d) const;
  // Scheme s as its first line wrote it, and that line's number.
  std::string_view SemaSzoveg(std::uint32_t s) const;
  std::uint64_t SemaSora(std::uint32_t s) const { return semaSora_[s]; }

 private:
  std::vector<std::uint64_t> Sorai(std::uint32_t d) const;
  std::size_t SorDb(std::uint32_t d) const;  // how many lines state dependency d
  void SzelNevek(std::string_view szoveg, std::uint64_t sor);
  // The warnings about the NUL bytes of `line`, a dependency line or not,
  // which starts at byte `eleje` of the file.
  void Nullasok(std::uint64_t szam, std::string_view line, bool fuggoseg, std::uint64_t eleje);

  MotorBeallitas beallitas_;
  HajszaBeallitas hajszaBeallitas_;
  JavitasBeallitas javitasBeallitas_;
  Felbontas f_;
  std::unique_ptr<Motor> motor_;
  // The chains by rules inside a scheme alone, goal-directed; made when the
  // first chain is asked for. A chain they do not give goes to the engine.
  std::unique_ptr<Celzo> celzo_;
  HajszaEredmeny hajsza_;
  Javitas javitas_;
  std::unique_ptr<Ellenpeldak> ellenpeldak_;  // made when first asked
  std::unique_ptr<Miert> miert_;              // made when first asked
  Osszesites osszesites_;
  std::vector<std::uint64_t> fuggSora_;  // distinct dependency -> its first line
  std::string fuggSzoveg_;               // the texts of those lines, back to back
  std::vector<std::size_t> fuggEleje_{0};
  // (dependency, line) for every dependency line after the first of its kind,
  // by dependency after Dont.
  std::vector<std::pair<std::uint32_t, std::uint64_t>> ismetles_;
  std::vector<std::uint64_t> semaSora_;    // distinct scheme -> its first line
  std::string semaSzoveg_;                 // their texts, back to back
  std::vector<std::size_t> semaEleje_{0};  // scheme s is [semaEleje_[s], semaEleje_[s+1])
  std::vector<std::uint32_t> vesztes_;     // lost distinct dependencies
  std::vector<std::uint32_t> lanc_;        // those preserved through a chain
  // Per chain: 0 not derived yet, 1 its derivation uses one scheme, 2 more.
  std::vector<std::uint8_t> semaDb_;
  Lepessor lepessor_;  // the steps of the last chain asked for
  std::vector<Figyelmeztetes> intesek_;
  // Per name: the last line that warned about its spaces, so that a line
  // warns once per name however often it repeats it.
  std::vector<std::uint64_t> szelSor_;
  // Where the next line starts in the file, counting one byte per line end (a
  // dropped carriage return is not counted: UTF-16 text never has one before
  // its line feed); only its parity is used.
  std::uint64_t bajt_ = 0;
  std::uint64_t bajtSzam_ = 0;  // the line bajt_ counts up to
  bool utf16_ = false;          // a line read as UTF-16 has been warned about
  // Per name: warned about its NUL bytes.
  std::vector<char> nullas_;
};

// The verdict line `fdpreserve` writes, in the bytes of a console's code page:
// 65001 UTF-8, 1250 Windows-1250 (the ISO 8859-2 bytes), 852 the DOS Central
// European page, any other page plain ASCII ("fuggosegorzo"). No line end.
std::string MagyarItelet(bool orzo, unsigned kodlap);

// The code page that standard output shows text in: the console's on Windows,
// UTF-8 when standard output is not a console and everywhere else.
unsigned KimenetKodlapja();

// How the text report is written.
struct SzovegBeallitas {
  bool csakVesztes = false;  // leave out the chains
  bool miert = false;        // under each chain step that goes outside its scheme, the
                             // dependencies of the input behind it
  unsigned kodlap = 65001;   // for the Hungarian verdict line
};

// Writes the report of `m` (after Dont) to `ki` in English: the summary, the
// lost dependencies, the chains, the warnings. Names are written as the input
// holds them. A run of a chain's steps that an earlier chain took is one line
// that refers to them (lepesnaplo.h: O(1) per step beside the derivations).
// Throws WriteError when the stream fails.
void SzovegIr(Magyarazat& m, const SzovegBeallitas& beallitas, std::FILE* ki);

// How the JSON report is written.
struct JsonBeallitas {
  // At most this many entries in each list (lost dependencies, chains,
  // warnings); the counts beside the lists are always whole. A reader who is a
  // person (the browser page) is spared a list no one reads, and its writing.
  std::uint64_t legtobb = UINT64_MAX;
  // JsonMagyaraz lists an input of at most this many lines whole beside the
  // warnings; a longer one, only the lines its listed warnings are about.
  std::uint64_t listazhato = 0;
  // At most this many items in each list inside an entry: a lost
  // dependency's lines, Z and missing names, its two rows' schemes and their
  // names, a chain's lines and steps, a step's names, its scheme's names and
  // the dependencies behind it;
  // and in the lossless join's witness, its steps, their names, and the
  // rows and names of its table. A list cut short has its whole length
  // beside it, under its key and "Count" ("zCount", "stepsCount"; the table's
  // rows under "rowCount", always there, with "abridged";
  // a scheme's text, which is its line's, "schemeCount" for its names). One
  // entry whose Z has 100,000 names is otherwise 700 kB of JSON. The repair
  // is always whole: its lines are what a reader pastes.
  std::uint64_t belulLegtobb = UINT64_MAX;
  // The entries of each list from this one on (0: from the first), and, when
  // not empty, the key of the one list ("lost", "chains", "warnings") that
  // has its entries written: the others keep their counts and no entry. A
  // reader that asks for one entry whole gets it so.
  std::uint64_t kezdet = 0;
  std::string_view csak = {};
  // The two rows of a lost dependency are shown in at most this many of the
  // schemes that hold its names ("schemeCount" says how many do).
  std::size_t legtobbSema = 100;
  // Each chain step with "why": the dependencies of the input behind it.
  bool miert = true;
  // JsonMagyaraz: the work limit of the chase and the repair, as
  // --chase-limit gives it (Magyarazat::HajszaKeret); UINT64_MAX leaves
  // their defaults.
  std::uint64_t hajszaKeret = UINT64_MAX;
};

// Lines of the input with their texts to parse (reading.h), for a reader who
// sees the warnings beside the lines they are about.
struct Sorlista {
  std::uint64_t sorDb = 0;  // lines of the input, empty ones included
  std::vector<std::pair<std::uint64_t, std::string>> sorok;  // (number, text), ascending
};

// Writes the report of `m` (after Dont) to `ki` as one JSON object, for
// programs (the browser page draws it): the summary, the lost dependencies, the
// chains and the warnings, each warning with the text the text report gives
// it, and the lines of `sorok` when given. Names are bytes, and JSON strings
// are Unicode: when every name is valid UTF-8 they are taken as UTF-8, else
// every byte as ISO 8859-2 (which has a character for each), and "encoding"
// says which, so that the bytes can be recovered; the lines' texts, made of
// names, commas and the arrow, are taken alike. Throws WriteError when the
// stream fails.
void JsonIr(Magyarazat& m, const JsonBeallitas& beallitas, std::FILE* ki,
            const Sorlista* sorok = nullptr);

// The JSON report on the file `bemenet`, read as `fdpreserve-explain bemenet`
// reads it, with the input's lines that beallitas.listazhato asks for (read
// again, through the same reader); trouble gives the one-line reason it gives
// on `hiba`. Returns the same exit status: 0 preserved, 1 not preserved, 2
// trouble.
int JsonMagyaraz(const char* bemenet, const JsonBeallitas& beallitas, std::FILE* ki,
                 std::FILE* hiba);

// Only inside a catch block: writes the companion's one-line reason for the
// exception being handled to `hiba` and returns 2, its status for trouble.
// `bemenet` is the input's path; `olvasva` tells whether the input had been
// read whole, which a message about memory names; errno as the failed call
// left it gives the system's reason. Every exception has a message, one no
// one foresaw included. Allocates nothing, so it can report that memory ran
// out.
int Bajjelentes(const char* bemenet, bool olvasva, std::FILE* hiba);

// One run of `fdpreserve-explain [OPTIONS] IN`: the report on `ki`, messages on
// `hiba`. Returns the exit status: 0 preserved, 1 not preserved, 2 trouble
// (wrong usage, an input that cannot be read or is UTF-16, a failed write,
// memory exhaustion); --help and --version give 0.
int Magyaraz(int argc, const char* const* argv, std::FILE* ki, std::FILE* hiba);

#endif  // FDPRESERVE_EXPLAIN_H_
