// What every system shares in running the program under test: the choice of
// program, the input feed, and the run's text. Starting the process is
// process_posix.cpp's or process_windows.cpp's.

#include "run_program.h"

#include "process.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace {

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

// The variables fixed for every run, before the options change them: those
// of every test's own environment (tests/CMakeLists.txt).
const char* const fixed_variables[] = {SIZECONV_FIXED_ENVIRONMENT};

// An entry's name in capitals, as Windows compares names, ignoring case: up
// to its first '=' past its first character (Windows keeps each drive's
// directory in entries such as "=C:=C:\\").
std::string name_of(const std::string& entry) {
    std::string name = entry.substr(0, entry.find('=', 1));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

bool fixed_by_runner(const std::string& name) {
    return name == "TERM" || name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0;
}

}  // namespace

std::vector<std::string> program_environment(const std::vector<std::string>& inherited, const run_options& options) {
    std::vector<std::string> environment;
    for (const std::string& entry : inherited) {
        if (!fixed_by_runner(name_of(entry))) {
            environment.push_back(entry);
        }
    }
    std::vector<std::string> changes(std::begin(fixed_variables), std::end(fixed_variables));
    changes.insert(changes.end(), options.environment.begin(), options.environment.end());
    for (const std::string& change : changes) {
        const std::string name = name_of(change);
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [&](const std::string& entry) { return name_of(entry) == name; }),
                          environment.end());
        if (change.find('=', 1) != std::string::npos) {
            environment.push_back(change);
        }
    }
    // In order, as Windows keeps a process's environment.
    std::stable_sort(environment.begin(), environment.end(),
                     [](const std::string& one, const std::string& other) { return name_of(one) < name_of(other); });
    return environment;
}

input_feed::input_feed(std::vector<input_part> parts) : parts_(std::move(parts)) { next_block(); }

void input_feed::sent(std::size_t count) {
    at_ += count;
    if (at_ == block_.size()) {
        next_block();
    }
}

void input_feed::next_block() {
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

program_under_test& under_test() {
    static program_under_test chosen = [] {
        program_under_test defaults{{}, SIZECONV_DEFAULT_PROGRAM, false};
#ifdef SIZECONV_DEFAULT_EMULATOR
        // The emulator's words, separated by |: a program this one starts
        // does not run under it by itself.
        const std::string words = SIZECONV_DEFAULT_EMULATOR;
        for (std::size_t at = 0; at <= words.size();) {
            const std::size_t end = std::min(words.find('|', at), words.size());
            defaults.emulator.push_back(words.substr(at, end - at));
            at = end + 1;
        }
#endif
#ifdef _WIN32
        defaults.windows = true;
#endif
        return defaults;
    }();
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
    if (options.to == output_to::short_file && !under_test().emulator.empty()) {
        // The limit would hold the emulator, whose own writes and handling of
        // the signal it raises are not the program's (qemu-user hangs there).
        program_run run;
        run.not_run = "under an emulator a file-size limit is the emulator's";
        return run;
    }
    std::vector<std::string> command = under_test().emulator;
    command.push_back(under_test().program);
    command.insert(command.end(), options.args.begin(), options.args.end());
    input_feed feed(input);
    run_options adjusted = options;
#ifdef SIZECONV_EMULATED
    // Emulated, this runner and the program are many times slower, and the
    // time limit is only there to end a run that would never end.
    adjusted.limit_seconds *= 10;
#endif
    program_run run = run_process(command, feed, adjusted);
    if (under_test().windows) {
        run.out = without_carriage_returns(run.out);
        run.err = without_carriage_returns(run.err);
    }
    return run;
}
