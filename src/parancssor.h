// Parancssor: the command line of fdpreserve-explain, read as users of GNU
// tools expect: options before, between or after the input; `--name=value`
// and `--name value`; a long option by any prefix that names one option
// alone; short options grouped (`-ql`), a value joined to its letter or in
// the next word (`-c5`, `-c 5`); `--` ends the options; `-` is standard
// input. Cost: O(arguments * options).
#ifndef FDPRESERVE_PARANCSSOR_H_
#define FDPRESERVE_PARANCSSOR_H_

#include <cstdint>
#include <string>

// What one command line asks for.
struct Parancssor {
  bool csendes = false;      // -q, --quiet: the exit status alone
  bool csakVesztes = false;  // -l, --lost-only: no chains in the text report
  bool json = false;         // -j, --json: the JSON report instead of the text
  bool miert = false;        // -w, --why: the dependencies behind each chain step
  bool sugo = false;         // -h, --help
  bool verzio = false;       // --version
  // -c N, --chase-limit=N: the work limit of the lossless-join chase;
  // UINT64_MAX leaves the library's default.
  std::uint64_t hajszaKeret = UINT64_MAX;
  // The input's path (one of argv), "-" for standard input; nullptr when none
  // was given.
  const char* bemenet = nullptr;
  // Empty when the line is good, else why not, as the message says it. Only
  // a bad line allocates.
  std::string hiba;
};

// Reads argv[1..argc). --help and --version win over a missing input.
Parancssor Ertelmez(int argc, const char* const* argv);

#endif  // FDPRESERVE_PARANCSSOR_H_
