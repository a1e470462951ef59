// Certificate verification stays on: a loopback TLS server with a self-signed certificate is refused.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/CurlHttpTransport.hpp"

namespace platform::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Writes a fresh RSA key and a self-signed certificate for 127.0.0.1 into `dir`.
bool writeSelfSignedCertificate(const fs::path& dir) {
    // The deleters release the key and the certificate on each way out of the function, the early
    // returns included.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) return false;
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // The certificate is valid from an hour before now to an hour after, so its dates cannot be
    // the reason for the refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    // A length of -1 lets OpenSSL measure the string, and the position -1 with set 0 appends the
    // entry as a new part of the name.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Using the subject as issuer and signing with the certificate's own key is what makes it
    // self-signed. The signature covers these fields, so they must be set before the signing call,
    // which returns 0 on failure.
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;

    // Closes the file whether or not `fn` succeeded, and reports a file that cannot be opened as
    // false.
    auto write = [](const fs::path& path, auto&& fn) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = fn(f);
        std::fclose(f);
        return ok;
    };
    return write(dir / "key.pem",
                 [&](FILE* f) {
                     // No cipher is given, so the key is stored unencrypted and the server can
                     // load it without a passphrase.
                     return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
                 }) &&
           write(dir / "cert.pem", [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
}

TEST(TlsVerification, SelfSignedLoopbackServerIsRefused) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/soliva-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    ASSERT_TRUE(writeSelfSignedCertificate(dir));

    httplib::SSLServer server((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    // Set by the server's thread and read only after `serving.join()`, which orders the two
    // accesses.
    bool reached = false;
    server.Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("should not be read", "text/plain");
    });
    // Binding before the thread starts makes the port known here, and a free one is picked.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    // Waits at most 500 times 2 ms, about a second, for the server to report that it is running.
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);

    // Declared outside the block so that it outlives the transport whose callback writes to it.
    std::optional<HttpResponse> reply;
    {
        // No authorities are passed, so only the default trust applies. The total timeout of 10 s
        // ends before the 15 s wait below does.
        CurlHttpTransport transport(HttpLimits{.connectTimeoutMs = 5000, .totalTimeoutMs = 10000});
        HttpRequest request;
        request.url = "https://127.0.0.1:" + std::to_string(port) + "/secret";
        transport.send(request, [&](const HttpResponse& r) { reply = r; });
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            transport.pump();
            std::this_thread::sleep_for(5ms);
        }
    }
    server.stop();
    serving.join();
    fs::remove_all(dir);

    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->outcome, HttpOutcome::IoError) << reply->errorText;
    // Status 0 means that no HTTP answer was received: the transfer ended in the handshake, before
    // the request could reach the handler.
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->body.empty());
    EXPECT_FALSE(reached);
}

}  // namespace
}  // namespace platform::net
