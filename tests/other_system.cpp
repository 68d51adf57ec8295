// Preloaded into a test program (LD_PRELOAD), this makes the C library here
// answer as other systems' do, one way for each library built from it:
//
//  - SIZECONV_LIMIT_REFUSED: setting an address-space limit (RLIMIT_AS), on
//    this process or on another, fails with EINVAL, as on macOS, which
//    refuses a limit below what a process maps already (the shared system
//    libraries alone are gigabytes);
//  - SIZECONV_NO_PEAK: wait4 and wait3 report no peak resident memory
//    (ru_maxrss 0), as FreeBSD does for a run shorter than its accounting
//    tick;
//  - SIZECONV_SHORT_WRITE: a write to standard output of two bytes or more
//    takes only the first half of them, as a pipe, a terminal or a file
//    near its size limit may take part of a write, and the write after it
//    goes through whole: each write a program makes is cut short once, then
//    completed by the next. This one acts in the program under test, which
//    inherits LD_PRELOAD, and says so, once in each process that it cut a
//    write in, in the file that SIZECONV_PRELOAD_NOTES names
//    (tests/preload_test.cmake reads it), since what the program writes is
//    the very thing under test.
//
// Everything else goes on to the C library. Each stand-in carries the call's
// own symbol name (an asm label) under a name of its own, since the headers
// declare the calls with types that differ from one C library to another.
// The test runner calls the first two in this process, or in a child it
// forked, which has this library too; the program under test inherits
// LD_PRELOAD and calls none of them.

#include <cerrno>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/types.h>

#ifdef SIZECONV_SHORT_WRITE
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The next definition of the call `name`, the C library's; null where it has
// none (prlimit is Linux's).
template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// Calls `call` with `args`, or fails as a missing call would.
template <typename Result, typename... Args>
Result pass_on(Result (*call)(Args...), Args... args) {
    if (call == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return call(args...);
}

}  // namespace

#ifdef SIZECONV_LIMIT_REFUSED

// The limit structures are only passed on: rlimit and Linux's rlimit64 alike.
using set_limit = int (*)(int, const void*);
using set_process_limit = int (*)(pid_t, int, const void*, void*);

namespace {
const auto next_setrlimit = next<set_limit>("setrlimit");
const auto next_setrlimit64 = next<set_limit>("setrlimit64");
const auto next_prlimit = next<set_process_limit>("prlimit");
const auto next_prlimit64 = next<set_process_limit>("prlimit64");

bool refused(int resource, const void* limit) {
    if (resource == RLIMIT_AS && limit != nullptr) {
        errno = EINVAL;
        return true;
    }
    return false;
}
}  // namespace

extern "C" {
int refusing_setrlimit(int resource, const void* limit) __asm__("setrlimit");
int refusing_setrlimit64(int resource, const void* limit) __asm__("setrlimit64");
int refusing_prlimit(pid_t pid, int resource, const void* limit, void* old) __asm__("prlimit");
int refusing_prlimit64(pid_t pid, int resource, const void* limit, void* old) __asm__("prlimit64");

int refusing_setrlimit(int resource, const void* limit) {
    return refused(resource, limit) ? -1 : pass_on(next_setrlimit, resource, limit);
}
int refusing_setrlimit64(int resource, const void* limit) {
    return refused(resource, limit) ? -1 : pass_on(next_setrlimit64, resource, limit);
}
int refusing_prlimit(pid_t pid, int resource, const void* limit, void* old) {
    return refused(resource, limit) ? -1 : pass_on(next_prlimit, pid, resource, limit, old);
}
int refusing_prlimit64(pid_t pid, int resource, const void* limit, void* old) {
    return refused(resource, limit) ? -1 : pass_on(next_prlimit64, pid, resource, limit, old);
}
}

#endif

#ifdef SIZECONV_NO_PEAK

namespace {
const auto next_wait4 = next<pid_t (*)(pid_t, int*, int, rusage*)>("wait4");
const auto next_wait3 = next<pid_t (*)(int*, int, rusage*)>("wait3");

pid_t without_peak(pid_t ended, rusage* usage) {
    if (ended > 0 && usage != nullptr) {
        usage->ru_maxrss = 0;
    }
    return ended;
}
}  // namespace

extern "C" {
pid_t peakless_wait4(pid_t pid, int* status, int options, rusage* usage) __asm__("wait4");
pid_t peakless_wait3(int* status, int options, rusage* usage) __asm__("wait3");

pid_t peakless_wait4(pid_t pid, int* status, int options, rusage* usage) {
    return without_peak(pass_on(next_wait4, pid, status, options, usage), usage);
}
pid_t peakless_wait3(int* status, int options, rusage* usage) {
    return without_peak(pass_on(next_wait3, status, options, usage), usage);
}
}

#endif

#ifdef SIZECONV_SHORT_WRITE

namespace {
const auto next_write = next<ssize_t (*)(int, const void*, size_t)>("write");

// Whether the last write to standard output was cut short, so that this one
// goes through whole.
bool last_cut = false;
bool noted = false;

// Appends a line to the notes, the first time in this process.
void note_cut(size_t asked, size_t taken) {
    const char* const notes = std::getenv("SIZECONV_PRELOAD_NOTES");
    if (noted || notes == nullptr || *notes == '\0') {
        return;
    }
    noted = true;
    char line[128];
    const int length = std::snprintf(line, sizeof line, "a write of %zu bytes to standard output took %zu\n", asked, taken);
    const int fd = length > 0 ? open(notes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (fd < 0) {
        return;  // no note: the test then says that the library took no effect
    }
    (void)pass_on(next_write, fd, static_cast<const void*>(line), static_cast<size_t>(length));
    close(fd);
}
}  // namespace

extern "C" {
ssize_t cutting_write(int fd, const void* bytes, size_t count) __asm__("write");

ssize_t cutting_write(int fd, const void* bytes, size_t count) {
    if (fd != STDOUT_FILENO) {
        return pass_on(next_write, fd, bytes, count);
    }
    const bool cut = !last_cut && count >= 2;
    last_cut = cut;
    const ssize_t wrote = pass_on(next_write, fd, bytes, cut ? count / 2 : count);
    if (cut && wrote > 0) {
        note_cut(count, static_cast<size_t>(wrote));
    }
    return wrote;
}
}

#endif
