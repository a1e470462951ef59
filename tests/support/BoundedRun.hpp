// Runs the real soliva binary as a child with a time-out and a memory bound, and measures its peak memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace e2e_test {

struct BoundedRun {
    /// The exit code; -1 when the process did not exit by itself.
    int exitCode = -1;
    /// The signal that ended it (0 when it exited).
    int signal = 0;
    /// Killed because it ran past the time-out.
    bool timedOut = false;
    /// Killed because its resident size passed the bound.
    bool overMemory = false;
    /// The peak resident size, in KiB.
    long peakResidentKiB = 0;
    /// stdout and stderr together.
    std::string out;

    [[nodiscard]] std::string summary() const {
        return "exit " + std::to_string(exitCode) + (signal != 0 ? ", signal " + std::to_string(signal) : "") +
               (timedOut ? ", timed out" : "") + (overMemory ? ", killed over the memory bound" : "") + ", peak " +
               std::to_string(peakResidentKiB / 1024) + " MiB\n" + out;
    }
};

/// The resident size of a running process in KiB; 0 when it cannot be read.
inline long residentKiB(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

/// The child's environment: ours, except that under AddressSanitizer the child keeps a small quarantine of freed
/// blocks. The default one (256 MiB) is memory of the sanitizer's, not of the game's, and would fill the bound.
inline std::vector<std::string> childEnvironment() {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) out.emplace_back(*entry);
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::string_view kName = "ASAN_OPTIONS=";
    constexpr std::string_view kQuarantine = "quarantine_size_mb=16";
    const auto asan = std::find_if(out.begin(), out.end(), [&](const std::string& e) { return e.starts_with(kName); });
    if (asan == out.end()) {
        out.push_back(std::string(kName) + std::string(kQuarantine));
    } else {
        *asan += ":" + std::string(kQuarantine);
    }
#endif
    return out;
}

/// Runs SOLIVA_BINARY with `args` (no shell between), its output going to `outFile`; kills it once `timeout` has
/// passed or its resident size passes `maxResidentKiB`, so a run that eats memory cannot take the machine's.
inline BoundedRun runBounded(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                             long maxResidentKiB, const std::filesystem::path& outFile) {
    BoundedRun run;
    std::vector<std::string> argv{SOLIVA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> environmentPointers;
    for (auto& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::close(out);
        }
        ::execve(pointers[0], pointers.data(), environmentPointers.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0) return run;
        run.timedOut = std::chrono::steady_clock::now() >= deadline;
        run.overMemory = residentKiB(child) > maxResidentKiB;
        if (run.timedOut || run.overMemory) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.peakResidentKiB = usage.ru_maxrss;
    std::ifstream in(outFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace e2e_test
