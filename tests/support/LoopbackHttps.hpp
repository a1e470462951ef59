// A throw-away https server on 127.0.0.1 for tests: a test authority made per run signs its certificate, and
// what it serves is set by the test. The server owns its thread and its files; both end with it.
// A suite that includes this links PkgConfig::CPP_HTTPLIB, OpenSSL::SSL and Threads::Threads.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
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
        Pair authority = makeAuthority("Soliva Test Authority");
        if (!authority.ok()) return;
        Pair leaf = makeLeaf(authority);
        if (!leaf.ok() || !writeCertificate(dir_ / "ca.pem", authority.cert.get())) return;
        authority_ = std::move(authority);
        leaf_ = std::move(leaf);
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
            const Pair other = makeAuthority("Soliva Other Authority");
            if (other.ok()) writeCertificate(path, other.cert.get());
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
    struct Pair {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
        std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
        [[nodiscard]] bool ok() const { return key && cert; }
    };
    struct Route {
        int status = 200;
        std::string bytes;
        std::string contentType;
        std::string location;
    };

    static void name(X509_NAME* name, const char* commonName) {
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0);
    }
    static bool extend(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (ext == nullptr) return false;
        const bool ok = X509_add_ext(cert, ext, -1) == 1;
        X509_EXTENSION_free(ext);
        return ok;
    }
    static Pair fresh(long serial) {
        Pair pair;
        pair.key.reset(EVP_RSA_gen(2048));
        pair.cert.reset(X509_new());
        if (!pair.ok()) return Pair{};
        X509_set_version(pair.cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(pair.cert.get()), serial);
        X509_gmtime_adj(X509_getm_notBefore(pair.cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(pair.cert.get()), 24 * 3600);
        X509_set_pubkey(pair.cert.get(), pair.key.get());
        return pair;
    }
    static Pair makeAuthority(const char* commonName) {
        Pair ca = fresh(1);
        if (!ca.ok()) return ca;
        name(X509_get_subject_name(ca.cert.get()), commonName);
        X509_set_issuer_name(ca.cert.get(), X509_get_subject_name(ca.cert.get()));
        if (!extend(ca.cert.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
            !extend(ca.cert.get(), ca.cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
            !extend(ca.cert.get(), ca.cert.get(), NID_subject_key_identifier, "hash") ||
            X509_sign(ca.cert.get(), ca.key.get(), EVP_sha256()) == 0)
            return Pair{};
        return ca;
    }
    static Pair makeLeaf(const Pair& ca) {
        Pair leaf = fresh(2);
        if (!leaf.ok()) return leaf;
        name(X509_get_subject_name(leaf.cert.get()), "127.0.0.1");
        X509_set_issuer_name(leaf.cert.get(), X509_get_subject_name(ca.cert.get()));
        if (!extend(leaf.cert.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
            !extend(leaf.cert.get(), ca.cert.get(), NID_subject_alt_name, "IP:127.0.0.1") ||
            !extend(leaf.cert.get(), ca.cert.get(), NID_ext_key_usage, "serverAuth") ||
            !extend(leaf.cert.get(), ca.cert.get(), NID_authority_key_identifier, "keyid:always") ||
            X509_sign(leaf.cert.get(), ca.key.get(), EVP_sha256()) == 0)
            return Pair{};
        return leaf;
    }
    static bool writeCertificate(const std::filesystem::path& path, X509* cert) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = PEM_write_X509(f, cert) == 1;
        return std::fclose(f) == 0 && ok;
    }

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
    Pair authority_;
    Pair leaf_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    bool ok_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Heard> heard_;
};

}  // namespace testing_support
