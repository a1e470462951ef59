// A child program of the kill tests, its standard output read line by line; killed with SIGKILL at the latest
// when this object ends. Owns the process and the pipe.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace kill_test {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        fd_ = pipeFds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0) kill();
        if (fd_ >= 0) ::close(fd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0 && fd_ >= 0; }

    /// The next line; none when the child is silent for `timeoutMs` or has ended.
    std::optional<std::string> line(int timeoutMs) {
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    /// SIGKILL, then the lines it wrote before it died.
    std::vector<std::string> kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        std::vector<std::string> rest;
        while (auto l = line(0)) rest.push_back(*l);
        return rest;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

/// Runs the program `kills` times, one run after another, each killed at a random moment `minMs` + [0, `spreadMs`)
/// after it writes its "ready" line; every other line a run wrote goes to `take`. Returns "" or what went wrong.
inline std::string killEachRunAfterReady(const std::string& program, int kills, std::mt19937& random, int minMs,
                                         int spreadMs, int lineTimeoutMs,
                                         const std::function<std::vector<std::string>(int run)>& argumentsOf,
                                         const std::function<void(const std::string&)>& take) {
    using Clock = std::chrono::steady_clock;
    for (int run = 1; run <= kills; ++run) {
        ChildProcess child(program, argumentsOf(run));
        if (!child.started()) return program + " did not start";
        auto ready = child.line(lineTimeoutMs);
        if (!ready || ready->rfind("ready", 0) != 0) return "run " + std::to_string(run) + " never got ready";
        const auto killAt = Clock::now() + std::chrono::milliseconds(minMs + static_cast<int>(random() % spreadMs));
        while (Clock::now() < killAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
            if (auto l = child.line(static_cast<int>(left.count()) + 1)) take(*l);
        }
        for (const auto& l : child.kill()) take(l);
    }
    return "";
}

/// Runs the program once and waits, `silenceMs` at most between two lines, until it writes `doneLine`.
inline bool runUntilLine(const std::string& program, const std::vector<std::string>& arguments,
                         std::string_view doneLine, int silenceMs) {
    ChildProcess child(program, arguments);
    if (!child.started()) return false;
    while (auto l = child.line(silenceMs))
        if (*l == doneLine) return true;
    return false;
}

}  // namespace kill_test
