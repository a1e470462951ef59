#include "platform/net/Http.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace platform::net {

std::string_view methodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isLoopbackHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string literal(host.substr(1, host.size() - 2));
        in6_addr address{};
        if (inet_pton(AF_INET6, literal.c_str(), &address) != 1) return false;
        static const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
        return std::equal(std::begin(address.s6_addr), std::end(address.s6_addr), std::begin(loopback.s6_addr));
    }
    const std::string name = lowered(host);
    if (name == "localhost") return true;
    // Only the strict dotted-quad form: no octal, hex or shortened forms a resolver might read differently.
    in_addr address{};
    if (inet_pton(AF_INET, name.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

/// Splits "host[:port]" and checks the port is plain digits; returns the host or empty when malformed.
std::string_view hostOf(std::string_view authority) {
    std::string_view host = authority;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return {};
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        rest = authority.substr(colon);
    }
    if (!rest.empty()) {
        const std::string_view port = rest.substr(1);
        if (rest.front() != ':' || port.empty() || port.size() > 5) return {};
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
    }
    return host;
}

}  // namespace

bool isAllowedRequestUrl(std::string_view url) {
    // Control characters, spaces and backslashes are never part of a URL we send; they are what
    // parser-confusion tricks are made of.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; }))
        return false;

    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string scheme = lowered(url.substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") return false;

    const std::string_view afterScheme = url.substr(schemeEnd + 3);
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    // Userinfo ("user@host") only serves to disguise the real host.
    if (authority.find('@') != std::string_view::npos) return false;

    const std::string_view host = hostOf(authority);
    if (host.empty()) return false;
    return scheme == "https" || isLoopbackHost(host);
}

}  // namespace platform::net
