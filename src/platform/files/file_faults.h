// Fault injection for the file layer, for tests: makes a chosen call of a
// file operation fail with a chosen errno, as a full disk, a read-only file
// system or a failing device would. The store's files, report files and
// printers (devices and the spooler's input) all go through it. Counts the calls as well, so a test can
// check how many writes a save makes. Off unless a test arms it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vel {

enum class FileOp { Open, Read, Write, Sync, Rename, SyncDir, kCount };

// The nth call of op from now (1 = the next one) fails with err. A failing
// Write first writes partialBytes for real, like a write cut short (report
// and printer writes always fewer than they were given).
void InjectFileFault(FileOp op, int nth, int err, size_t partialBytes = 0);
// The process ends at once, as a kill would, when the nth call of op from now
// is reached: nothing is closed, flushed or cleaned up (a call made on a
// thread of the file layer's for the caller: where the caller waits for that
// thread, see DecideFileFault). For tests that fork.
inline constexpr int kKilledAtFaultStatus = 137;
void InjectFileKill(FileOp op, int nth);
// Forgets every armed fault and sets the counts to zero.
void ClearFileFaults();
// Calls of op since the last ClearFileFaults.
int64_t FileOpCount(FileOp op);

// For the file layer: counts a call of op and gives the errno it must fail
// with (0: go ahead) and, for a Write, how many bytes to write first.
int TakeFileFault(FileOp op, size_t* partialBytes = nullptr);

// The same for a call that another thread makes: the call is counted and
// its fault decided here, in the order of the calling thread's own calls,
// and carried out there. A kill is not carried out here: the work stops
// where it was armed, and the process ends where the caller waits for it.
struct DecidedFault {
  int err = 0;               // 0: go ahead
  size_t partialBytes = 0;   // a Write's bytes before it fails
  bool kill = false;
};
DecidedFault DecideFileFault(FileOp op);
// The same for a call made here and now: an armed kill is carried out at
// once, as TakeFileFault carries it out.
DecidedFault TakeDecidedFault(FileOp op);
// Ends the process as an armed kill does.
[[noreturn]] void KillAtFault();

}  // namespace vel
