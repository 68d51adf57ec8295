// Running the program as a process on Windows: CreateProcess with pipes for
// its standard handles, a thread for each pipe (Windows cannot wait on an
// anonymous pipe), a job object for the memory limit and the peak, and a
// timeout that ends the job.

#include "process.h"

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// Starts of the program that wine itself may fail before the program runs.
constexpr int failed_start_attempts = 3;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed: Windows error " + std::to_string(GetLastError()));
    }
}

// A handle closed when it goes out of scope.
class handle {
public:
    handle() = default;
    explicit handle(HANDLE value) : value_(value) {}
    handle(handle&& other) noexcept : value_(other.release()) {}
    handle& operator=(handle&& other) noexcept {
        reset();
        value_ = other.release();
        return *this;
    }
    ~handle() { reset(); }
    [[nodiscard]] HANDLE get() const { return value_; }
    HANDLE release() {
        HANDLE value = value_;
        value_ = nullptr;
        return value;
    }
    void reset() {
        if (value_ != nullptr && value_ != INVALID_HANDLE_VALUE) {
            CloseHandle(value_);
        }
        value_ = nullptr;
    }

private:
    HANDLE value_ = nullptr;
};

// A pipe whose `child` end the program inherits and whose `parent` end it does not.
struct pipe_ends {
    handle parent;
    handle child;
};

pipe_ends make_pipe(bool child_reads) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    check(CreatePipe(&read_end, &write_end, &inherited, 0) != 0, "CreatePipe");
    pipe_ends ends{handle(child_reads ? write_end : read_end), handle(child_reads ? read_end : write_end)};
    check(SetHandleInformation(ends.parent.get(), HANDLE_FLAG_INHERIT, 0) != 0, "SetHandleInformation");
    return ends;
}

// The command line that the C runtime splits back into `words`.
std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return line;
}

// What a pipe thread works on.
struct pipe_work {
    HANDLE pipe;
    input_feed* feed;   // for the input
    std::string* text;  // for an output
    bool ends = true;   // for the input: closed once sent, the end of input
};

DWORD WINAPI send_input(void* argument) {
    auto* work = static_cast<pipe_work*>(argument);
    while (!work->feed->done()) {
        const std::string_view pending = work->feed->pending();
        DWORD wrote = 0;
        if (WriteFile(work->pipe, pending.data(), static_cast<DWORD>(pending.size()), &wrote, nullptr) == 0) {
            break;  // the program stopped reading
        }
        work->feed->sent(wrote);
    }
    if (work->ends) {
        CloseHandle(work->pipe);  // the end of input
    }
    return 0;
}

DWORD WINAPI collect_output(void* argument) {
    auto* work = static_cast<pipe_work*>(argument);
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(work->pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        work->text->append(buffer, got);
    }
    return 0;
}

// The program's environment block: the entries of program_environment, each
// ended by a null character, and one more after the last.
std::string environment_block(const run_options& options) {
    std::vector<std::string> inherited;
    char* const strings = GetEnvironmentStringsA();
    check(strings != nullptr, "GetEnvironmentStrings");
    for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
        inherited.emplace_back(entry);
    }
    FreeEnvironmentStringsA(strings);
    std::string block;
    for (const std::string& entry : program_environment(inherited, options)) {
        block += entry;
        block.push_back('\0');
    }
    block.push_back('\0');
    return block;
}

handle start_thread(LPTHREAD_START_ROUTINE routine, pipe_work& work) {
    HANDLE thread = CreateThread(nullptr, 0, routine, &work, 0, nullptr);
    check(thread != nullptr, "CreateThread");
    return handle(thread);
}

}  // namespace

program_run run_process(const std::vector<std::string>& command, input_feed& feed, const run_options& options) {
    program_run run;
    if (options.to == output_to::full_device) {
        run.not_run = "Windows has no device that fails every write";
        return run;
    }
    if (options.to == output_to::short_file) {
        run.not_run = "Windows limits no process's file size";
        return run;
    }
    if (options.from == input_from::nonblocking || options.to == output_to::small_pipe) {
        run.not_run = "Windows has no non-blocking anonymous pipes";
        return run;
    }

    pipe_ends in = make_pipe(true);
    pipe_ends out = make_pipe(false);
    pipe_ends err = make_pipe(false);
    handle stdin_handle;
    if (options.from == input_from::directory) {
        // A directory opened as a file: every read of it fails.
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        stdin_handle = handle(CreateFileA(".", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        check(stdin_handle.get() != INVALID_HANDLE_VALUE, "CreateFile");
    }
    if (options.to == output_to::closed_pipe) {
        out.parent.reset();  // nobody reads: every write fails
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    switch (options.from) {
        case input_from::pipe:
        case input_from::open: startup.hStdInput = in.child.get(); break;
        case input_from::directory: startup.hStdInput = stdin_handle.get(); break;
        case input_from::closed:
        case input_from::nonblocking: startup.hStdInput = INVALID_HANDLE_VALUE; break;
    }
    startup.hStdOutput = out.child.get();
    startup.hStdError = err.child.get();

    // The job ends the program with this run, and holds its memory limit.
    handle job(CreateJobObjectA(nullptr, nullptr));
    check(job.get() != nullptr, "CreateJobObject");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (options.address_space_limit > 0) {
        limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limits.ProcessMemoryLimit = static_cast<SIZE_T>(options.address_space_limit);
    }
    check(SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) != 0,
          "SetInformationJobObject");

    std::string line = command_line(command);
    std::string environment = environment_block(options);
    PROCESS_INFORMATION started{};
    for (int attempt = 1;; ++attempt) {
        std::string words = line;  // CreateProcess may write to it
        if (CreateProcessA(nullptr, words.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, environment.data(), nullptr,
                           &startup, &started) != 0) {
            break;
        }
        // Under wine, a new process that dies in wine's own start-up, before
        // the program's first instruction, fails CreateProcess with this
        // error: the program never ran, so it may start again, a few times
        // and never silently. Any other failed start fails the run.
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == failed_start_attempts) {
            SetLastError(error);
            check(false, ("CreateProcess " + line).c_str());
        }
        std::cerr << "runner: CreateProcess " << line << " failed with Windows error " << error
                  << " (a failed start: the program did not run); starting it again, attempt " << attempt + 1 << " of "
                  << failed_start_attempts << std::endl;
    }
    handle process(started.hProcess);
    handle main_thread(started.hThread);
    check(AssignProcessToJobObject(job.get(), process.get()) != 0, "AssignProcessToJobObject");
    check(ResumeThread(main_thread.get()) != static_cast<DWORD>(-1), "ResumeThread");
    // Only the program holds its ends now: its exit ends the pipes.
    in.child.reset();
    out.child.reset();
    err.child.reset();
    stdin_handle.reset();

    pipe_work input{nullptr, &feed, nullptr};
    pipe_work output{out.parent.get(), nullptr, &run.out};
    pipe_work errors{err.parent.get(), nullptr, &run.err};
    handle threads[3];
    std::size_t count = 0;
    if (options.from == input_from::pipe) {
        input.pipe = in.parent.release();  // the thread closes it at the end of input
        threads[count++] = start_thread(send_input, input);
    } else if (options.from == input_from::open) {
        input.pipe = in.parent.get();  // closed here, once the program has ended
        input.ends = false;
        threads[count++] = start_thread(send_input, input);
    }
    if (output.pipe != nullptr) {
        threads[count++] = start_thread(collect_output, output);
    }
    threads[count++] = start_thread(collect_output, errors);

    const auto limit_ms = static_cast<DWORD>(options.limit_seconds * 1000);
    if (WaitForSingleObject(process.get(), limit_ms) == WAIT_TIMEOUT) {
        run.timed_out = true;
        TerminateJobObject(job.get(), 1);
        WaitForSingleObject(process.get(), INFINITE);
    }
    for (std::size_t i = 0; i < count; ++i) {
        WaitForSingleObject(threads[i].get(), INFINITE);
    }

    DWORD exit_code = 0;
    check(GetExitCodeProcess(process.get(), &exit_code) != 0, "GetExitCodeProcess");
    run.status = static_cast<int>(exit_code);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION used{};
    if (options.measure_peak &&
        QueryInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &used, sizeof used, nullptr) != 0) {
        run.peak_kib = static_cast<long>(used.PeakProcessMemoryUsed / 1024);
    }
    return run;
}

peak_trial measure_touching(std::uint64_t) {
    return {0, "no trial of the peak measure on Windows: the runner starts no child of its own here"};
}
