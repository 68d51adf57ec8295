// Running the program as a process on a POSIX system: posix_spawn, pipes
// polled without blocking, the peak resident memory from wait4, in a unit
// found by trying (peak_kib). An address-space limit is set on the started
// program with prlimit where the system has it (Linux); elsewhere such a run
// starts with fork, and the child sets the limit on itself before exec, as it
// sets a file-size limit always.
// Where the system refuses that limit, or lets a mapping past it through,
// another limit it enforces takes its place, or none: found by trying
// (memory_bound_for).

#include "process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

struct pipe_ends {
    int read = -1;
    int write = -1;
};

// Both ends close on exec: the child keeps only the copies it makes of them.
pipe_ends make_pipe() {
    int fds[2];
#ifdef SIZECONV_HAS_PIPE2
    check(pipe2(fds, O_CLOEXEC) == 0, "pipe2");
#else
    check(pipe(fds) == 0, "pipe");
    for (const int fd : fds) {
        check(fcntl(fd, F_SETFD, FD_CLOEXEC) == 0, "fcntl");
    }
#endif
    return {fds[0], fds[1]};
}

void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Reads what is there from the non-blocking `fd` into `text`; closes it at
// its end. Returns whether anything was read.
bool drain(int& fd, std::string& text) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close_fd(fd);
    }
    return false;
}

// The device that fails every write.
const char* const full_device = "/dev/full";

// output_to::small_pipe, where the system can size a pipe (Linux): the pipe
// of `write_end` made one page, and filled but for `room` bytes. Every write
// of the program's is smaller than a page, so it either fits whole in what
// is left or, the write end being non-blocking, fails with EAGAIN. Returns
// the filler's size: the output read back starts with it.
#ifdef F_SETPIPE_SZ
constexpr bool can_size_pipes = true;
std::size_t leave_room(int write_end, std::uint64_t room) {
    const int page = fcntl(write_end, F_SETPIPE_SZ, 1);  // the least there is: one page
    check(page > 0, "fcntl F_SETPIPE_SZ");
    if (room >= static_cast<std::uint64_t>(page)) {
        throw std::runtime_error("the room asked for in a small pipe is not less than its page");
    }
    const std::string filler(static_cast<std::size_t>(page) - room, '-');
    check(write(write_end, filler.data(), filler.size()) == static_cast<ssize_t>(filler.size()), "write");
    check(fcntl(write_end, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    return filler.size();
}
#else
constexpr bool can_size_pipes = false;
std::size_t leave_room(int, std::uint64_t) { return 0; }
#endif

// A limit on a process's memory, as the system's calls take it (an enum of
// its own in glibc, an int elsewhere).
using memory_limit = decltype(RLIMIT_AS);

// How each run's memory is bounded to a number of bytes here: by the first of
// these limits that the system both takes and enforces, refusing a mapping
// past it, or by none. macOS refuses an address-space limit below what a
// process maps already (its shared libraries alone are gigabytes), and takes
// a data limit but applies it to no mapping; Linux applies its data limit to
// every private mapping.
struct memory_bound {
    std::optional<memory_limit> limit;  // set on each run
    std::string note;                   // why it is not the address-space limit, where it is not
};

struct named_limit {
    memory_limit limit;
    const char* name;
};
const named_limit memory_limits[] = {
    {RLIMIT_AS, "the address-space limit (RLIMIT_AS)"},
    {RLIMIT_DATA, "the data limit (RLIMIT_DATA)"},
};

// What a child of this process tells of a limit it tried, by its status:
// that a mapping past it was refused, that one went through, or (any other
// status) the errno with which the limit itself was refused (every system's
// are below 255).
constexpr int limit_holds = 0;
constexpr int mapping_granted = 255;

// Waits for the child `pid` forked for a trial (`trying`), which ends by
// exit: returns its exit status, and its resources used in `usage`.
int exit_status(pid_t pid, const char* trying, rusage* usage = nullptr) {
    int status = 0;
    while (wait4(pid, &status, 0, usage) != pid) {
        check(errno == EINTR, "wait4");
    }
    if (!WIFEXITED(status)) {
        throw std::runtime_error(std::string(trying) + ": the child ended by signal " +
                                 std::to_string(WTERMSIG(status)));
    }
    return WEXITSTATUS(status);
}

// Tries the limit `tried` at `bytes` in a child, which sets it on itself and
// then maps twice as much, untouched. (The runner sets it with prlimit where
// it has that call, which takes what setrlimit takes.) Returns what fails, or
// nothing where the limit holds.
std::optional<std::string> try_limit(const named_limit& tried, std::uint64_t bytes) {
    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        const auto limit_bytes = static_cast<rlim_t>(bytes);
        const rlimit limit{limit_bytes, limit_bytes};
        if (setrlimit(tried.limit, &limit) != 0) {
            _exit(errno);
        }
        const void* mapped =
            mmap(nullptr, static_cast<std::size_t>(2 * bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANON, -1, 0);
        _exit(mapped == MAP_FAILED ? limit_holds : mapping_granted);
    }
    const int status = exit_status(pid, "trying a memory limit");
    switch (status) {
        case limit_holds: return std::nullopt;
        case mapping_granted: return std::string(tried.name) + " is taken, but a mapping past it goes through";
        default: return std::string(tried.name) + " is refused (" + std::strerror(status) + ")";
    }
}

// The bound for `bytes`, tried once for each number of bytes.
const memory_bound& memory_bound_for(std::uint64_t bytes) {
    static std::map<std::uint64_t, memory_bound> found;
    const auto known = found.find(bytes);
    if (known != found.end()) {
        return known->second;
    }
    memory_bound bound;
    std::string failed;
    for (const named_limit& tried : memory_limits) {
        const std::optional<std::string> failure = try_limit(tried, bytes);
        if (!failure) {
            bound.limit = tried.limit;
            if (!failed.empty()) {
                bound.note = failed + ": " + tried.name + " bounds each run instead";
            }
            break;
        }
        failed += (failed.empty() ? "" : "; ") + *failure;
    }
    if (!bound.limit) {
        bound.note = "no limit bounds a run's memory here: " + failed;
    }
    return found.emplace(bytes, bound).first->second;
}

// The peak resident memory (ru_maxrss) that wait4 reports for a child that
// touches `bytes`, writing to each page of them, and ends.
long touched_maxrss(std::uint64_t bytes) {
    const auto size = static_cast<std::size_t>(bytes);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        void* const mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANON, -1, 0);
        if (mapped == MAP_FAILED) {
            _exit(1);
        }
        volatile char* const touched = static_cast<volatile char*>(mapped);  // each write made
        for (std::size_t at = 0; at < size; at += page) {
            touched[at] = 1;
        }
        _exit(0);
    }
    rusage usage{};
    if (exit_status(pid, "measuring a peak", &usage) != 0) {
        throw std::runtime_error("measuring a peak: the child could not map " + std::to_string(bytes) + " bytes");
    }
    return usage.ru_maxrss;
}

// ru_maxrss counts KiB on most systems and bytes on some (macOS), and is 0
// for a run too short for the system's accounting. Which, is found once by
// trying: a child that touches this much reports at least as many bytes, or
// about a 1024th as many KiB.
constexpr std::uint64_t unit_trial_bytes = 64 << 20;

// A peak in KiB from wait4's ru_maxrss; 0 where the system measured none for
// the trial, whose unit is then unknown.
long peak_kib(long maxrss) {
    // units of ru_maxrss in a KiB: 1024 for bytes, 1 for KiB, 0 for unknown
    static const long units = [] {
        const long trial = touched_maxrss(unit_trial_bytes);
        return trial == 0 ? 0 : trial >= static_cast<long>(unit_trial_bytes) ? 1024 : 1;
    }();
    return units == 0 ? 0 : maxrss / units;
}

// Starts the program with posix_spawn, and limits its memory from here once
// it has started: it reads nothing until the input goes out, so the limit
// holds for all it does with the input.
pid_t spawn(char* const* argv, char* const* envp, const run_options& options, const pipe_ends& in, const pipe_ends& out,
            const pipe_ends& err, const memory_bound& bound) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (options.from) {
        case input_from::pipe:
        case input_from::open:
        case input_from::nonblocking: posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO); break;
        case input_from::directory: posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY, 0); break;
        case input_from::closed: posix_spawn_file_actions_addclose(&actions, STDIN_FILENO); break;
    }
    if (options.to == output_to::full_device) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, full_device, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    // The program gets SIGPIPE's default disposition, unless the run is about
    // writing to a closed pipe with SIGPIPE ignored (as it is here).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (options.to != output_to::closed_pipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        check(false, argv[0]);
    }
#ifdef SIZECONV_HAS_PRLIMIT
    if (bound.limit) {
        const rlimit limit{options.address_space_limit, options.address_space_limit};
        check(prlimit(pid, *bound.limit, &limit, nullptr) == 0, "prlimit");
    }
#else
    (void)bound;
#endif
    return pid;
}

// Where the program's standard output starts in the file of
// output_to::short_file: far into it, so that the file-size limit, which holds
// every file the process writes, is reached by standard output alone. A file
// the program's runtime writes for itself (the data of a --coverage build)
// starts at 0 and stays far below it. The bytes before are a hole, which
// takes no room on the disk.
constexpr off_t short_file_start = off_t(1) << 30;

// What spawn does, in the child between fork and exec, with the limits set
// there: only calls that are safe there. Standard output goes to `file` for
// output_to::short_file, at short_file_start, and the file then takes no more
// than `file_limit` bytes from there: a write past them fails with EFBIG,
// since SIGXFSZ is ignored. Never returns; a program that cannot be started
// ends with 127 and says why on the standard error collected.
[[noreturn]] void become(char* const* argv, char** envp, const run_options& options, const pipe_ends& in,
                         const pipe_ends& out, const pipe_ends& err, int file, const memory_bound& bound) {
    const auto open_as = [](const char* path, int flags, int fd) {
        const int opened = open(path, flags);
        return opened >= 0 && dup2(opened, fd) >= 0 && close(opened) == 0;
    };
    bool ok = true;
    switch (options.from) {
        case input_from::pipe:
        case input_from::open:
        case input_from::nonblocking: ok = dup2(in.read, STDIN_FILENO) >= 0; break;
        case input_from::directory: ok = open_as("/", O_RDONLY, STDIN_FILENO); break;
        case input_from::closed: close(STDIN_FILENO); break;
    }
    if (options.to == output_to::full_device) {
        ok = ok && open_as(full_device, O_WRONLY, STDOUT_FILENO);
    } else if (options.to == output_to::short_file) {
        // rlim_t is signed on FreeBSD
        const auto bytes = static_cast<rlim_t>(short_file_start) + static_cast<rlim_t>(options.file_limit);
        const rlimit limit{bytes, bytes};
        ok = ok && dup2(file, STDOUT_FILENO) >= 0 && lseek(STDOUT_FILENO, short_file_start, SEEK_SET) == short_file_start &&
             setrlimit(RLIMIT_FSIZE, &limit) == 0;
        std::signal(SIGXFSZ, SIG_IGN);
    } else {
        ok = ok && dup2(out.write, STDOUT_FILENO) >= 0;
    }
    ok = ok && dup2(err.write, STDERR_FILENO) >= 0;
    if (options.to != output_to::closed_pipe) {
        std::signal(SIGPIPE, SIG_DFL);
    }
    if (bound.limit) {
        const auto bytes = static_cast<rlim_t>(options.address_space_limit);
        const rlimit limit{bytes, bytes};
        ok = ok && setrlimit(*bound.limit, &limit) == 0;
    }
    if (ok) {
        environ = envp;  // execvp runs the program with this one, and searches PATH as execve would not
        execvp(argv[0], argv);
    }
    const char* reason = std::strerror(errno);
    const char prefix[] = "the test runner cannot start the program: ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    _exit(127);
}

// A file of no name, for output_to::short_file: what the program wrote is
// read back from it, from short_file_start on, once the program has ended.
class scratch_file {
public:
    scratch_file() : file_(std::tmpfile()) { check(file_ != nullptr, "tmpfile"); }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;
    ~scratch_file() { std::fclose(file_); }
    [[nodiscard]] int fd() const { return fileno(file_); }
    [[nodiscard]] std::string contents() const {
        check(lseek(fd(), short_file_start, SEEK_SET) == short_file_start, "lseek");
        std::string text;
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd(), buffer, sizeof buffer);
            if (got == 0) {
                return text;
            }
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
            } else {
                check(errno == EINTR, "read");
            }
        }
    }

private:
    std::FILE* file_;
};

}  // namespace

program_run run_process(const std::vector<std::string>& command, input_feed& feed, const run_options& options) {
    program_run run;
    if (options.to == output_to::full_device && access(full_device, W_OK) != 0) {
        run.not_run = std::string("this system has no ") + full_device;
        return run;
    }
    if (options.to == output_to::small_pipe && !can_size_pipes) {
        run.not_run = "this system cannot size a pipe";
        return run;
    }
    // Writing to a program that has already ended must fail, not end this test.
    std::signal(SIGPIPE, SIG_IGN);
    static const memory_bound unbounded;
    const memory_bound& bound =
        options.address_space_limit > 0 ? memory_bound_for(options.address_space_limit) : unbounded;
    run.limit_note = bound.note;

    pipe_ends in = make_pipe();
    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();
    const bool read_at_end = options.to == output_to::small_pipe;
    const std::size_t filler = read_at_end ? leave_room(out.write, options.pipe_room) : 0;
    if (options.from == input_from::nonblocking) {
        // All the input is in the pipe before the program starts, and the
        // pipe stays open: once the program has read it, a read finds
        // nothing, yet the input has not ended.
        while (!feed.done()) {
            const ssize_t wrote = write(in.write, feed.pending().data(), feed.pending().size());
            check(wrote > 0, "write");
            feed.sent(static_cast<std::size_t>(wrote));
        }
        check(fcntl(in.read, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    }

    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> inherited;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        inherited.emplace_back(*entry);
    }
    std::vector<std::string> variables = program_environment(inherited, options);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    std::optional<scratch_file> file;
    if (options.to == output_to::short_file) {
        file.emplace();
    }
#ifdef SIZECONV_HAS_PRLIMIT
    const bool limits_before_exec = file.has_value();
#else
    const bool limits_before_exec = file.has_value() || bound.limit.has_value();
#endif
    pid_t pid = -1;
    if (limits_before_exec) {
        pid = fork();
        check(pid >= 0, "fork");
        if (pid == 0) {
            become(argv.data(), envp.data(), options, in, out, err, file ? file->fd() : -1, bound);
        }
    } else {
        pid = spawn(argv.data(), envp.data(), options, in, out, err, bound);
    }
    close_fd(in.read);
    close_fd(out.write);
    close_fd(err.write);
    if (options.to != output_to::pipe && !read_at_end) {
        close_fd(out.read);
    }
    // The input goes out through the pipe while the program runs; for
    // input_from::open the pipe then stays open until the program has ended.
    if (options.from != input_from::pipe && options.from != input_from::open) {
        feed = input_feed({});  // sent already, or nowhere to send it
    }
    for (const int fd : {in.write, out.read, err.read}) {
        check(fd < 0 || fcntl(fd, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    }

    if (feed.done() && options.from == input_from::pipe) {
        close_fd(in.write);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.limit_seconds);
    // Collect output until the program ends, not until its pipes close: a
    // helper it started (a wineserver, say) may hold them open long after.
    int wait_status = 0;
    rusage usage{};
    for (;;) {
        if (wait4(pid, &wait_status, WNOHANG, &usage) == pid) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timed_out = true;
            kill(pid, SIGKILL);
            wait4(pid, &wait_status, 0, &usage);
            break;
        }
        pollfd fds[3] = {{read_at_end ? -1 : out.read, POLLIN, 0}, {err.read, POLLIN, 0},
                         {feed.done() ? -1 : in.write, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 10))) < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        if (fds[0].revents != 0) {
            drain(out.read, run.out);
        }
        if (fds[1].revents != 0) {
            drain(err.read, run.err);
        }
        if (fds[2].revents != 0) {
            const ssize_t wrote = write(in.write, feed.pending().data(), feed.pending().size());
            if (wrote > 0) {
                feed.sent(static_cast<std::size_t>(wrote));
            }
            if ((feed.done() && options.from == input_from::pipe) || (wrote < 0 && errno != EAGAIN && errno != EINTR)) {
                close_fd(in.write);  // all sent, or the program stopped reading
                feed = input_feed({});
            }
        }
    }
    // All the program wrote is in the pipes now.
    while (drain(out.read, run.out)) {
    }
    while (drain(err.read, run.err)) {
    }
    close_fd(in.write);
    close_fd(out.read);
    close_fd(err.read);

    if (file) {
        run.out = file->contents();
    }
    run.out.erase(0, filler);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.peak_kib = options.measure_peak ? peak_kib(usage.ru_maxrss) : 0;
    return run;
}

peak_trial measure_touching(std::uint64_t bytes) { return {peak_kib(touched_maxrss(bytes)), ""}; }
