// A throw-away https server on 127.0.0.1 for tests: a test authority made per run signs its certificate, and
// what it serves is set by the test. The server owns its thread and its files; both end with it.
// A suite that includes this links PkgConfig::CPP_HTTPLIB, OpenSSL::SSL and Threads::Threads.
#pragma once

#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/kit/TestAuthority.hpp"

namespace testing_support {

class LoopbackHttps {
public:
    /// One request the server heard.
    struct Heard {
        std::string method;
        std::string path;
    };

    /// Makes the authority and the leaf, and starts serving; ok() says whether all of it worked.
    LoopbackHttps() {
        char pattern[] = "/tmp/soliva-https-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        if (!authority_.ok()) return;
        leaf_ = authority_.issueLeaf();
        if (!leaf_.ok() || !authority_.writePem(dir_ / "ca.pem")) return;
        server_ = std::make_unique<httplib::SSLServer>(leaf_.cert.get(), leaf_.key.get());
        if (!server_->is_valid()) return;
        server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            respond(request, response);
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        using namespace std::chrono_literals;
        for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(2ms);
        ok_ = server_->is_running();
    }

    ~LoopbackHttps() {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    LoopbackHttps(const LoopbackHttps&) = delete;
    LoopbackHttps& operator=(const LoopbackHttps&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] int port() const { return port_; }
    /// "https://127.0.0.1:<port>" + path (path starts with "/").
    [[nodiscard]] std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// The PEM file of the authority that signed the server's certificate.
    [[nodiscard]] std::string caFile() const { return (dir_ / "ca.pem").string(); }
    /// The PEM file of another authority, which signed nothing the server shows.
    [[nodiscard]] std::string otherAuthority() {
        const auto path = dir_ / "other-ca.pem";
        if (!std::filesystem::exists(path)) {
            const kit::TestAuthority other("Soliva Other Authority");
            if (other.ok()) (void)other.writePem(path);
        }
        return path.string();
    }

    /// Serves those bytes at that path (status 200), replacing what was there.
    void serve(const std::string& path, std::string bytes, std::string contentType = "application/octet-stream") {
        const std::lock_guard lock(mutex_);
        routes_[path] = Route{200, std::move(bytes), std::move(contentType), {}};
    }
    /// Serves the contents of that file at that path; false when it cannot be read.
    bool serveFile(const std::string& path, const std::filesystem::path& file,
                   std::string contentType = "application/octet-stream") {
        std::string bytes;
        FILE* f = std::fopen(file.c_str(), "rb");
        if (f == nullptr) return false;
        char buffer[8192];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
        serve(path, std::move(bytes), std::move(contentType));
        return true;
    }
    /// Answers that path with a bare status (404, 500, ...).
    void serveStatus(const std::string& path, int status) {
        const std::lock_guard lock(mutex_);
        routes_[path] = Route{status, {}, "text/plain", {}};
    }
    /// Answers that path with a redirect status sending the client to `location`.
    void serveRedirect(const std::string& path, int status, std::string location) {
        const std::lock_guard lock(mutex_);
        routes_[path] = Route{status, {}, "text/plain", std::move(location)};
    }
    /// Every request heard, in order. Paths with no route answer 404.
    [[nodiscard]] std::vector<Heard> requests() const {
        const std::lock_guard lock(mutex_);
        return heard_;
    }
    /// How many requests asked for that path.
    [[nodiscard]] std::size_t hits(const std::string& path) const {
        const std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& h : heard_) n += h.path == path ? 1 : 0;
        return n;
    }

private:
    struct Route {
        int status = 200;
        std::string bytes;
        std::string contentType;
        std::string location;
    };

    void respond(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex_);
        heard_.push_back(Heard{request.method, request.path});
        const auto it = routes_.find(request.path);
        if (it == routes_.end()) {
            response.status = 404;
            return;
        }
        response.status = it->second.status;
        if (!it->second.bytes.empty()) response.set_content(it->second.bytes, it->second.contentType.c_str());
        if (!it->second.location.empty()) response.set_header("Location", it->second.location);
    }

    std::filesystem::path dir_;
    kit::TestAuthority authority_;
    kit::KeyAndCertificate leaf_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    bool ok_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Heard> heard_;
};

}  // namespace testing_support
