// Signals that would end a run half-way, turned into the run's own endings.
//
// A write that fails by a signal (a reader gone: SIGPIPE; a file size limit:
// SIGXFSZ) is made to fail with an error instead, which both programs report
// as they report any failed write. An interruption (SIGINT from the terminal,
// SIGTERM from the system or a job runner, SIGHUP when the terminal goes) ends
// the tool with status 1, as a failed write does, after its handler has cut
// the output back to whole lines: left to itself the signal would end the
// process in the middle of a write, and the kernel stops a large write short
// when the process is killed, so the output would end inside a line.
//
// The handler may run on any thread that does not hold the signals back, in
// the middle of anything, so it only reads lock-free atomics and calls
// ftruncate and _exit, which POSIX lets a handler call. What it reads is
// kept here by Output (linefile.h): a descriptor of its own on the output
// (the output's may be closed and its number reused while the handler
// still needs one), the length to cut back to, and whether the run is complete.
//
// Windows has none of these signals but SIGINT, whose handler the system runs
// on a thread of its own while the writing goes on: a cut there could not be
// made safely, so Ctrl+C ends the tool as it ends any console program, and
// the functions here do nothing.
#ifndef FDPRESERVE_JELZES_H_
#define FDPRESERVE_JELZES_H_

#include <csignal>
#include <cstdint>

// Sets SIGPIPE and SIGXFSZ to be ignored, so that a write that would raise
// them fails with EPIPE or EFBIG instead. For the process's whole life.
void IrasiJelzesekKi();

// Installs the interruption handler for SIGINT, SIGTERM and SIGHUP, for the
// process's whole life; a signal the caller had set to be ignored (a
// background job, nohup) stays ignored. From then on an interruption ends the
// process at once: with status 0 when the output was marked complete
// (MegszakitasKesz), else with status 1, after cutting the output given to
// MegszakitasKimenete, if any, to the length last given to MegszakitasHossza.
// Starts a new run: nothing complete, no output. Where 64-bit atomics are not
// lock-free the handler is not installed.
void MegszakitasKezelese();

// The output file an interruption cuts back: the handler keeps a descriptor of
// its own on the file `fd` is open on (none when dup fails; then nothing is
// cut). Its length to cut to starts at 0. One output at a time.
void MegszakitasKimenete(int fd);
// The length in bytes an interruption cuts the output back to.
void MegszakitasHossza(std::uint64_t hossz);
// The run is complete: the output holds what it should and is closed. An
// interruption now ends the process with status 0 and cuts nothing.
void MegszakitasKesz();
// The output is no longer the handler's to cut: its descriptor is closed.
void MegszakitasElenged();

// While one exists, the calling thread takes no interruption: the signals wait
// until it is gone. A thread started meanwhile inherits the mask and never
// takes one at all, so they always reach the thread that writes the output.
// (A handler on another thread would cut the file while the writing thread
// went on writing past the cut.)
class Jelzesmentes {
 public:
  Jelzesmentes();
  ~Jelzesmentes();
  Jelzesmentes(const Jelzesmentes&) = delete;
  Jelzesmentes& operator=(const Jelzesmentes&) = delete;

 private:
#ifndef _WIN32
  sigset_t regi_{};  // the thread's mask before
#endif
};

#endif  // FDPRESERVE_JELZES_H_
