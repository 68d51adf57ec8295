#include "run_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

pipe_ends make_pipe() {
    int fds[2];
    check(pipe2(fds, O_CLOEXEC) == 0, "pipe2");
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

// Windows text mode ends each line with CR LF; the expected text has LF.
std::string without_carriage_returns(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result.push_back(text[i]);
        }
    }
    return result;
}

// Hands out the parts of an input one after another. A part sent many times
// over goes out from a block of copies, so that even endless input leaves in
// large writes and takes no more memory than one block.
class input_feed {
public:
    explicit input_feed(std::vector<input_part> parts) : parts_(std::move(parts)) { next_block(); }
    [[nodiscard]] bool done() const { return at_ == block_.size(); }
    [[nodiscard]] std::string_view pending() const { return std::string_view(block_).substr(at_); }
    void sent(std::size_t count) {
        at_ += count;
        if (at_ == block_.size()) {
            next_block();
        }
    }

private:
    void next_block() {
        constexpr std::uint64_t block_bytes = 65536;
        block_.clear();
        at_ = 0;
        while (block_.empty() && part_ < parts_.size()) {
            input_part& part = parts_[part_];
            if (!part.text.empty() && part.times > 0) {
                const std::uint64_t copies = std::min(part.times, std::max<std::uint64_t>(1, block_bytes / part.text.size()));
                for (std::uint64_t n = 0; n < copies; ++n) {
                    block_ += part.text;
                }
                if (part.times != endless) {
                    part.times -= copies;
                }
            }
            if (part.text.empty() || part.times == 0) {
                ++part_;
            }
        }
    }

    std::vector<input_part> parts_;
    std::size_t part_ = 0;
    std::string block_;
    std::size_t at_ = 0;
};

}  // namespace

program_under_test& under_test() {
    static program_under_test chosen{{}, SIZECONV_DEFAULT_PROGRAM, false};
    return chosen;
}

bool choose_program(const std::vector<std::string>& arguments) {
    const auto value = [](const std::string& argument, const std::string& option) {
        return argument.rfind(option, 0) == 0 ? std::optional(argument.substr(option.size())) : std::nullopt;
    };
    for (const std::string& argument : arguments) {
        if (const auto path = value(argument, "--program=")) {
            under_test().program = *path;
        } else if (const auto word = value(argument, "--emulator=")) {
            under_test().emulator.push_back(*word);
        } else if (argument == "--windows") {
            under_test().windows = true;
        } else {
            return false;
        }
    }
    return true;
}

program_run run_program(const std::string& input, const run_options& options) {
    return run_program(std::vector<input_part>{{input}}, options);
}

program_run run_program(const std::vector<input_part>& input, const run_options& options) {
    // Writing to a program that has already ended must fail, not end this test.
    std::signal(SIGPIPE, SIG_IGN);

    input_feed feed(input);
    pipe_ends in = make_pipe();
    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (options.from) {
        case input_from::pipe: posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO); break;
        case input_from::directory: posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY, 0); break;
        case input_from::closed: posix_spawn_file_actions_addclose(&actions, STDIN_FILENO); break;
        case input_from::nonblocking:
            // All the input is in the pipe before the program starts, and the
            // pipe stays open: once the program has read it, a read finds
            // nothing, yet the input has not ended.
            while (!feed.done()) {
                const ssize_t wrote = write(in.write, feed.pending().data(), feed.pending().size());
                check(wrote > 0, "write");
                feed.sent(static_cast<std::size_t>(wrote));
            }
            check(fcntl(in.read, F_SETFL, O_NONBLOCK) == 0, "fcntl");
            posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
            break;
    }
    if (options.to == output_to::full_device) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    // The program gets SIGPIPE's default disposition, unless the run is about
    // writing to a closed pipe with SIGPIPE ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (options.to != output_to::closed_pipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> command = under_test().emulator;
    command.push_back(under_test().program);
    command.insert(command.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        check(false, argv[0]);
    }
    // The program has started and reads nothing until the input goes out, so
    // a limit set now holds for all it does with the input.
    if (options.address_space_limit > 0) {
        const rlimit limit{options.address_space_limit, options.address_space_limit};
        check(prlimit(pid, RLIMIT_AS, &limit, nullptr) == 0, "prlimit");
    }
    close_fd(in.read);
    close_fd(out.write);
    close_fd(err.write);
    if (options.to != output_to::pipe) {
        close_fd(out.read);
    }
    if (options.from != input_from::pipe) {
        feed = input_feed({});  // sent already, or nowhere to send it
    }
    for (const int fd : {in.write, out.read, err.read}) {
        check(fd < 0 || fcntl(fd, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    }

    program_run run;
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
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {feed.done() ? -1 : in.write, POLLOUT, 0}};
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
            if (feed.done() || (wrote < 0 && errno != EAGAIN && errno != EINTR)) {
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

    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.peak_kib = usage.ru_maxrss;
    if (under_test().windows) {
        run.out = without_carriage_returns(run.out);
        run.err = without_carriage_returns(run.err);
    }
    return run;
}
