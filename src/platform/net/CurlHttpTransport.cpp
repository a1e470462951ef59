#include "platform/net/CurlHttpTransport.hpp"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::net {

namespace {

/// New transfers handed to libcurl per pump: a burst of requests starts one a frame, so that its TLS handshakes
/// spread over frames (and later ones find a connection to reuse) instead of all running in one.
constexpr std::size_t kStartsPerPump = 1;
constexpr std::string_view kDefaultContentType = "application/x-www-form-urlencoded";

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    });
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool isValidHeader(const HttpHeader& header) {
    return !header.name.empty() && header.name.find_first_of(":\r\n \t") == std::string::npos &&
           !hasLineBreak(header.value);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

/// The authorities of a PEM bundle, read once, and the system's folder of authorities as a lookup (read
/// certificate by certificate, when a chain needs one). Null when the bundle holds no certificate and there is no
/// folder.
Store makeStore(const std::string& pem, const char* folder) {
    Store store(X509_STORE_new());
    if (!store) return nullptr;
    int added = 0;
    if (!pem.empty() && pem.size() < static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        STACK_OF(X509_INFO)* infos = bio != nullptr ? PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr) : nullptr;
        for (int i = 0; infos != nullptr && i < sk_X509_INFO_num(infos); ++i) {
            X509_INFO* info = sk_X509_INFO_value(infos, i);
            // A certificate met twice is refused as a duplicate; the first stays.
            if (info->x509 != nullptr && X509_STORE_add_cert(store.get(), info->x509) == 1) ++added;
        }
        sk_X509_INFO_pop_free(infos, X509_INFO_free);
        BIO_free(bio);
    }
    const bool hasFolder = folder != nullptr && X509_STORE_load_path(store.get(), folder) == 1;
    ERR_clear_error();
    if (added == 0 && !hasFolder) return nullptr;
    return store;
}

/// Every TLS connection verifies against the transport's one store, instead of reading the bundle again.
CURLcode useStore(CURL* /*easy*/, void* sslContext, void* store) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

}  // namespace

struct CurlHttpTransport::Impl {
    struct Transfer {
        RequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        Completion completion;
        std::string url;
        std::string body;  // kept alive for CURLOPT_POSTFIELDS
        std::size_t maxBodyBytes = 0;
        bool followRedirects = true;
        bool bodyTooLarge = false;
        bool done = false;  // the response below is final
        CURLcode result = CURLE_OK;
        HttpResponse response;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    HttpLimits limits;
    /// Empty: libcurl's own bundle and folder.
    std::string caBundle;
    /// The trusted set as one store, shared by every connection; null: libcurl reads its own per connection.
    Store store;
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
    std::deque<RequestId> due;       // transfers whose completion runs on a pump
    std::deque<RequestId> starting;  // set up, not yet handed to libcurl
    bool pumping = false;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (t.response.body.size() + bytes > t.maxBodyBytes) {
            t.bodyTooLarge = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        t.response.body.append(data, bytes);
        return bytes;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            t.response.headers.clear();  // a new response (redirect, 100 Continue) starts over
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            t.response.headers.push_back(
                {std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
        }
        return bytes;
    }

    void release(Transfer& t) {
        if (t.easy != nullptr) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }

    /// Marks a transfer as failed before any network access; its completion runs on a later pump.
    void failEarly(Transfer& t, HttpOutcome outcome, std::string text) {
        release(t);
        t.response = HttpResponse{};
        t.response.outcome = outcome;
        t.response.url = t.url;
        t.response.errorText = std::move(text);
        t.done = true;
        due.push_back(t.id);
    }

    /// Hands the next kStartsPerPump waiting transfers to libcurl (a cancelled one is skipped).
    void startWaiting() {
        std::size_t started = 0;
        while (started < kStartsPerPump && !starting.empty()) {
            const RequestId id = starting.front();
            starting.pop_front();
            const auto it = transfers.find(id);
            if (it == transfers.end() || it->second->done || it->second->easy == nullptr) continue;
            Transfer& t = *it->second;
            if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
                curl_easy_cleanup(t.easy);  // never added: release() must not remove it
                t.easy = nullptr;
                failEarly(t, HttpOutcome::IoError, "could not start the request");
                continue;
            }
            ++started;
        }
    }

    bool appendHeader(Transfer& t, const std::string& line) {
        curl_slist* list = curl_slist_append(t.headerList, line.c_str());
        if (list == nullptr) return false;
        t.headerList = list;
        return true;
    }

    bool configure(Transfer& t, const HttpRequest& request) {
        CURL* e = t.easy;
        bool ok = curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
        curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&t));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedLimitBytesPerSec);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeSec);
        if (t.maxBodyBytes < static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.followRedirects && limits.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
        ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        if (store && curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &useStore) == CURLE_OK) {
            // The store holds the bundle and the system's folder: libcurl is to read neither itself.
            ok = ok && curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, store.get()) == CURLE_OK;
            ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, nullptr) == CURLE_OK;
            ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
        } else if (!caBundle.empty()) {
            // Replaces the bundle file only; the default folder of authorities is still read.
            curl_blob blob{caBundle.data(), caBundle.size(), CURL_BLOB_NOCOPY};
            ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

        bool hasContentType = false;
        for (const auto& header : request.headers) {
            hasContentType = hasContentType || equalsIgnoreCase(header.name, "Content-Type");
            // "Name;" is curl's way to send a header with an empty value.
            ok = ok && appendHeader(t, header.name + (header.value.empty() ? ";" : ": " + header.value));
        }
        switch (request.method) {
            case HttpMethod::Get:
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
                break;
            case HttpMethod::Post:
                t.body = request.body;
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
                if (!request.contentType.empty() || !hasContentType) {
                    const std::string_view type =
                        request.contentType.empty() ? kDefaultContentType : std::string_view(request.contentType);
                    ok = ok && appendHeader(t, "Content-Type: " + std::string(type));
                }
                ok = ok && appendHeader(t, "Expect:");  // no 100-continue round trip
                break;
            case HttpMethod::Delete:
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return ok;
    }

    /// A reply that sends the client elsewhere: a 3xx with a target, or one of the statuses that always redirect.
    static bool isRedirect(CURL* easy, long status) {
        if (status < 300 || status > 399 || status == 304) return false;
        const char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        return location != nullptr || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    void finalize(Transfer& t) {
        HttpResponse& r = t.response;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const char* effective = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        r.status = static_cast<int>(status);
        r.url = effective != nullptr ? effective : t.url;
        if (t.result == CURLE_OK && status > 0 && !t.followRedirects && isRedirect(t.easy, status)) {
            const char* location = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
            r.outcome = HttpOutcome::IoError;
            r.errorText = "redirect refused: status " + std::to_string(status) +
                          (location != nullptr ? std::string(" to ") + location : std::string());
            r.body.clear();
        } else if (t.result == CURLE_OK && status > 0) {
            r.outcome = HttpOutcome::Completed;
        } else {
            r.outcome = HttpOutcome::IoError;
            if (t.bodyTooLarge || t.result == CURLE_FILESIZE_EXCEEDED)
                r.errorText = "response body too large (more than " + std::to_string(t.maxBodyBytes) + " bytes)";
            else
                r.errorText = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(t.result);
            r.body.clear();  // a cut-off body is no use to anyone
        }
        release(t);
        t.done = true;
    }
};

CurlHttpTransport::CurlHttpTransport(HttpLimits limits, std::string extraAuthoritiesPem)
    : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->limits = limits;
    if (!extraAuthoritiesPem.empty()) {
        impl_->caBundle = systemAuthorities();
        if (!impl_->caBundle.empty() && impl_->caBundle.back() != '\n') impl_->caBundle += '\n';
        impl_->caBundle += extraAuthoritiesPem;
    }
    {
        // Parsing the bundle costs milliseconds: once here, not in every handshake.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        const std::string system = impl_->caBundle.empty() ? systemAuthorities() : std::string();
        impl_->store =
            makeStore(impl_->caBundle.empty() ? system : impl_->caBundle, info != nullptr ? info->capath : nullptr);
    }
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) throw std::runtime_error("curl_multi_init failed");
}

std::string CurlHttpTransport::systemAuthorities() {
    initCurlOnce();
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr || info->cainfo == nullptr) return {};
    std::ifstream in(info->cainfo, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

const std::string& CurlHttpTransport::trustedBundle() const {
    return impl_->caBundle;
}

CurlHttpTransport::~CurlHttpTransport() {
    for (auto& [id, transfer] : impl_->transfers) impl_->release(*transfer);
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

IHttpTransport::RequestId CurlHttpTransport::send(HttpRequest request, Completion completion) {
    auto owned = std::make_unique<Impl::Transfer>();
    Impl::Transfer& t = *owned;
    t.id = impl_->nextId++;
    t.completion = std::move(completion);
    t.url = std::move(request.url);
    t.maxBodyBytes = impl_->limits.maxBodyBytes;
    if (request.maxBodyBytes > 0) t.maxBodyBytes = std::min(t.maxBodyBytes, request.maxBodyBytes);
    t.followRedirects = request.followRedirects;
    impl_->transfers.emplace(t.id, std::move(owned));

    if (!isAllowedRequestUrl(t.url)) {
        impl_->failEarly(t, HttpOutcome::SecurityError, "URL not allowed: " + t.url);
        return t.id;
    }
    const bool headersValid = std::all_of(request.headers.begin(), request.headers.end(), isValidHeader) &&
                              !hasLineBreak(request.contentType);
    if (!headersValid) {
        impl_->failEarly(t, HttpOutcome::IoError, "invalid request header");
        return t.id;
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr || !impl_->configure(t, request)) {
        impl_->failEarly(t, HttpOutcome::IoError, "could not set up the request");
        return t.id;
    }
    impl_->starting.push_back(t.id);  // handed to libcurl by a pump
    return t.id;
}

void CurlHttpTransport::cancel(RequestId id) {
    const auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return;
    impl_->release(*it->second);
    impl_->transfers.erase(it);  // a stale id left in `due` is skipped
}

void CurlHttpTransport::pump() {
    if (impl_->pumping) return;  // a completion that pumps again must not run its siblings twice
    impl_->pumping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl_->pumping};

    impl_->startWaiting();
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* t = reinterpret_cast<Impl::Transfer*>(priv);
        if (t == nullptr || t->done) continue;
        t->result = msg->data.result;
        impl_->finalize(*t);
        impl_->due.push_back(t->id);
    }

    // Only what is due now: requests sent by these completions complete on a later pump.
    // Each entry leaves the queue before its completion runs, so a throwing completion loses nothing.
    for (std::size_t n = impl_->due.size(); n > 0 && !impl_->due.empty(); --n) {
        const RequestId id = impl_->due.front();
        impl_->due.pop_front();
        const auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;  // cancelled
        std::unique_ptr<Impl::Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        if (t->completion) t->completion(t->response);
    }
}

std::size_t CurlHttpTransport::activeCount() const {
    return impl_->transfers.size();
}

}  // namespace platform::net
