// A throw-away certificate authority made in memory for one run, and the leaf certificates it signs for
// loopback servers. Each object owns its keys and certificates; nothing is written unless asked.
// Header only; whoever includes it links OpenSSL::SSL (or OpenSSL::Crypto).
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace kit {

/// A key and the certificate for it; either may be missing when making them failed.
struct KeyAndCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
    [[nodiscard]] bool ok() const { return key && cert; }
};

class TestAuthority {
public:
    /// Makes the authority's key and self-signed certificate; ok() says whether it worked.
    explicit TestAuthority(const char* commonName = "Soliva Test Authority") : self_(makeAuthority(commonName)) {}

    [[nodiscard]] bool ok() const { return self_.ok(); }
    [[nodiscard]] X509* certificate() const { return self_.cert.get(); }

    /// A server certificate signed by this authority for `subjectAltNames` (OpenSSL's form:
    /// "IP:127.0.0.1,DNS:localhost"), valid from an hour ago for a day.
    [[nodiscard]] KeyAndCertificate issueLeaf(const char* subjectAltNames = "IP:127.0.0.1",
                                              const char* commonName = "127.0.0.1") const {
        if (!ok()) return {};
        KeyAndCertificate leaf = fresh(++serial_);
        if (!leaf.ok()) return leaf;
        name(X509_get_subject_name(leaf.cert.get()), commonName);
        X509_set_issuer_name(leaf.cert.get(), X509_get_subject_name(self_.cert.get()));
        X509* ca = self_.cert.get();
        if (!extend(leaf.cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE") ||
            !extend(leaf.cert.get(), ca, NID_subject_alt_name, subjectAltNames) ||
            !extend(leaf.cert.get(), ca, NID_ext_key_usage, "serverAuth") ||
            !extend(leaf.cert.get(), ca, NID_authority_key_identifier, "keyid:always") ||
            X509_sign(leaf.cert.get(), self_.key.get(), EVP_sha256()) == 0)
            return {};
        return leaf;
    }

    /// The authority's certificate as PEM text (empty when it was not made).
    [[nodiscard]] std::string pem() const { return ok() ? pemOf(self_.cert.get()) : std::string{}; }

    /// Writes the authority's certificate as PEM; false when it could not.
    [[nodiscard]] bool writePem(const std::filesystem::path& path) const {
        return ok() && writeCertificate(path, self_.cert.get());
    }

    static std::string pemOf(X509* cert) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string{};
    }

    static bool writeCertificate(const std::filesystem::path& path, X509* cert) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = PEM_write_X509(f, cert) == 1;
        return std::fclose(f) == 0 && ok;
    }

private:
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
    static KeyAndCertificate fresh(long serial) {
        KeyAndCertificate pair;
        pair.key.reset(EVP_RSA_gen(2048));
        pair.cert.reset(X509_new());
        if (!pair.ok()) return {};
        X509_set_version(pair.cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(pair.cert.get()), serial);
        X509_gmtime_adj(X509_getm_notBefore(pair.cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(pair.cert.get()), 24 * 3600);
        X509_set_pubkey(pair.cert.get(), pair.key.get());
        return pair;
    }
    static KeyAndCertificate makeAuthority(const char* commonName) {
        KeyAndCertificate ca = fresh(1);
        if (!ca.ok()) return ca;
        name(X509_get_subject_name(ca.cert.get()), commonName);
        X509_set_issuer_name(ca.cert.get(), X509_get_subject_name(ca.cert.get()));
        if (!extend(ca.cert.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
            !extend(ca.cert.get(), ca.cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
            !extend(ca.cert.get(), ca.cert.get(), NID_subject_key_identifier, "hash") ||
            X509_sign(ca.cert.get(), ca.key.get(), EVP_sha256()) == 0)
            return {};
        return ca;
    }

    KeyAndCertificate self_;
    mutable long serial_ = 1;
};

}  // namespace kit
