#include "run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

// Reads what is there from `fd` into `text`; closes it at end of file.
void drain(int& fd, std::string& text) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        close_fd(fd);
    }
}

}  // namespace

std::vector<std::string> program_command() {
    std::vector<std::string> command;
    if (const char* emulator = std::getenv("SIZECONV_EMULATOR"); emulator && *emulator) {
        command.emplace_back(emulator);
    }
    const char* program = std::getenv("SIZECONV_PROGRAM");
    command.emplace_back(program && *program ? program : SIZECONV_DEFAULT_PROGRAM);
    return command;
}

program_run run_program(const std::string& input, output_to to, const std::vector<std::string>& args,
                        double limit_seconds) {
    // Writing to a program that has already ended must fail, not end this test.
    std::signal(SIGPIPE, SIG_IGN);

    pipe_ends in = make_pipe();
    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    if (to == output_to::full_device) {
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
    if (to != output_to::closed_pipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> command = program_command();
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        check(false, argv[0]);
    }
    close_fd(in.read);
    close_fd(out.write);
    close_fd(err.write);
    if (to != output_to::pipe) {
        close_fd(out.read);
    }
    check(fcntl(in.write, F_SETFL, O_NONBLOCK) == 0, "fcntl");

    program_run run;
    std::size_t sent = 0;
    if (input.empty()) {
        close_fd(in.write);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
    while (out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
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
            const ssize_t wrote = write(in.write, input.data() + sent, input.size() - sent);
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
            }
            if (sent == input.size() || (wrote < 0 && errno != EAGAIN && errno != EINTR)) {
                close_fd(in.write);  // all sent, or the program stopped reading
            }
        }
    }
    close_fd(in.write);
    close_fd(out.read);
    close_fd(err.read);

    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0) {
        check(errno == EINTR, "waitpid");
    }
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.out = folded(std::move(run.out));
    run.err = folded(std::move(run.err));
    return run;
}

std::string folded(std::string text) {
    const char* fold = std::getenv("SIZECONV_FOLD_CRLF");
    if (!fold || !*fold) {
        return text;
    }
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result.push_back(text[i]);
        }
    }
    return result;
}
