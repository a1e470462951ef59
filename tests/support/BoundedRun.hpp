// Runs the real soliva binary as a child with a time-out, and measures the memory it took at its peak.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
    /// The peak resident size, in KiB.
    long peakResidentKiB = 0;
    /// stdout and stderr together.
    std::string out;

    [[nodiscard]] std::string summary() const {
        return "exit " + std::to_string(exitCode) + (signal != 0 ? ", signal " + std::to_string(signal) : "") +
               (timedOut ? ", timed out" : "") + ", peak " + std::to_string(peakResidentKiB / 1024) + " MiB\n" + out;
    }
};

/// Runs SOLIVA_BINARY with `args` (no shell between), its output going to `outFile`; kills it once `timeout` has
/// passed.
inline BoundedRun runBounded(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                             const std::filesystem::path& outFile) {
    BoundedRun run;
    std::vector<std::string> argv{SOLIVA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::close(out);
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0) return run;
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.peakResidentKiB = usage.ru_maxrss;
    std::ifstream in(outFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace e2e_test
