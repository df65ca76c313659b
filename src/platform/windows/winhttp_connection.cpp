#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

// windows.h first: winhttp.h and wincrypt.h build on its types.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>
// clang-format on

#include "platform/http_connection.h"
#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

// Header text is taken byte for byte: each byte is the UTF-16 unit of the same value.
constexpr unsigned kLatin1 = 28591;
constexpr unsigned kCodePage936 = 936;

struct InternetCloser
{
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

std::wstring Wide(std::string_view bytes, unsigned codePage = CP_UTF8)
{
    return WideFromCodePage(codePage, bytes);
}

/// The parts of a URL that WinHTTP asks for one by one; nothing for a URL it cannot read.
struct UrlParts
{
    std::wstring host;
    std::wstring pathAndQuery;
    INTERNET_PORT port = 0;
    bool secure = false;
};

std::optional<UrlParts> CrackUrl(const std::string& url)
{
    const std::wstring wide = Wide(url);
    URL_COMPONENTS components{};
    components.dwStructSize = sizeof components;
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (wide.empty() || !WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &components))
        return std::nullopt;
    UrlParts parts;
    parts.host.assign(components.lpszHostName, components.dwHostNameLength);
    parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
    parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
    if (parts.pathAndQuery.empty())
        parts.pathAndQuery = L"/";
    parts.port = components.nPort;
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    return parts;
}

/// The response's header lines without the status line and the empty line that ends them.
std::string HeaderBlock(HINTERNET request)
{
    DWORD size = 0;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (size == 0)
        return {};
    std::wstring raw(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    raw.resize(size / sizeof(wchar_t));
    std::string block = CodePageFromWide(kLatin1, raw);
    const std::size_t statusEnd = block.find("\r\n");
    block.erase(0, statusEnd == std::string::npos ? block.size() : statusEnd + 2);
    while (block.size() >= 4 && block.ends_with("\r\n\r\n"))
        block.resize(block.size() - 2);
    return block;
}

bool IsProxyAuthorization(std::string_view name)
{
    return CompareStringOrdinal(Wide(name).c_str(), -1, L"Proxy-Authorization", -1, TRUE) == CSTR_EQUAL;
}

struct ProxyCredentials
{
    std::wstring user;
    std::wstring password;
};

/// The user name and password of a "Basic <base64 of user:password>" value; nothing for another
/// value.
std::optional<ProxyCredentials> BasicCredentials(std::string_view value)
{
    constexpr std::string_view kBasic = "Basic ";
    if (!value.starts_with(kBasic))
        return std::nullopt;
    const std::string encoded(value.substr(kBasic.size()));
    DWORD size = 0;
    if (!CryptStringToBinaryA(encoded.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        return std::nullopt;
    std::string decoded(size, '\0');
    if (!CryptStringToBinaryA(encoded.c_str(), 0, CRYPT_STRING_BASE64, reinterpret_cast<BYTE*>(decoded.data()), &size,
                              nullptr, nullptr))
        return std::nullopt;
    decoded.resize(size);
    const std::size_t colon = decoded.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return ProxyCredentials{Wide(decoded.substr(0, colon), kCodePage936),
                            Wide(decoded.substr(colon + 1), kCodePage936)};
}

/// The credentials of the request's Proxy-Authorization header; nothing without one.
std::optional<ProxyCredentials> ProxyCredentialsOf(const HttpExchangeRequest& request)
{
    for (const auto& [name, value] : request.headers) {
        if (IsProxyAuthorization(name))
            return BasicCredentials(value);
    }
    return std::nullopt;
}

/// Hands proxy credentials to WinHTTP, which gives them to the proxy alone and never to the
/// server behind it, at once or when the proxy asks for them.
bool SetProxyCredentials(HINTERNET exchange, const ProxyCredentials& credentials)
{
    std::wstring user = credentials.user;
    std::wstring password = credentials.password;
    return WinHttpSetOption(exchange, WINHTTP_OPTION_PROXY_USERNAME, user.data(), static_cast<DWORD>(user.size())) &&
           WinHttpSetOption(exchange, WINHTTP_OPTION_PROXY_PASSWORD, password.data(),
                            static_cast<DWORD>(password.size())) &&
           WinHttpSetCredentials(exchange, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC, user.c_str(),
                                 password.c_str(), nullptr);
}

/// A WinHTTP session through the named proxy, or without any proxy for "". No user agent of its
/// own: the request's headers say it all.
HINTERNET OpenSession(const std::wstring& proxy)
{
    if (proxy.empty())
        return WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    return WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.c_str(), WINHTTP_NO_PROXY_BYPASS, 0);
}

class WinHttpConnection final : public HttpConnection
{
public:
    explicit WinHttpConnection(InternetHandle session) : m_session(std::move(session)) {}

    void SetTimeout(long milliseconds) override { m_timeoutMs = milliseconds; }
    void SetProxy(const std::string& proxy) override
    {
        const std::wstring wide = Wide(proxy);
        if (wide == m_proxy)
            return;
        m_proxy = wide;
        // A session of its own, named at its opening: the proxy options of a session or request
        // made without one are not honoured everywhere (Wine's WinHTTP ignores them).
        m_proxySession.reset(m_proxy.empty() ? nullptr : OpenSession(m_proxy));
    }

    HttpExchangeAnswer Exchange(const HttpExchangeRequest& request) override
    {
        if (m_aborted)
            return {};
        const std::optional<UrlParts> url = CrackUrl(request.url);
        if (!url)
            return {};
        HINTERNET session = m_proxy.empty() ? m_session.get() : m_proxySession.get();
        if (session == nullptr)
            return {};
        const InternetHandle connection(WinHttpConnect(session, url->host.c_str(), url->port, 0));
        if (!connection)
            return {};
        InternetHandle exchange(WinHttpOpenRequest(
            connection.get(), Wide(request.method).c_str(), url->pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES, url->secure ? WINHTTP_FLAG_SECURE : 0));
        const std::optional<ProxyCredentials> credentials =
            m_proxy.empty() ? std::nullopt : ProxyCredentialsOf(request);
        if (!exchange || !Prepare(exchange.get(), request) ||
            (credentials && !SetProxyCredentials(exchange.get(), *credentials)))
            return {};
        {
            // From here on Abort and the deadline can end the exchange by closing its handle.
            const std::lock_guard lock(m_mutex);
            if (m_aborted)
                return {};
            m_current = exchange.get();
            m_currentClosed = false;
        }
        // WinHTTP's own time-outs bound each phase alone; a server that sends a byte now and
        // then would keep the exchange going far beyond them.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeoutMs);
        std::thread watchdog([this, deadline] {
            std::unique_lock lock(m_mutex);
            if (!m_exchangeEnded.wait_until(lock, deadline, [this] { return m_current == nullptr; }))
                CloseCurrent();
        });
        HttpExchangeAnswer answer = Perform(exchange.get(), request, credentials ? &*credentials : nullptr, deadline);
        bool closed = false;
        {
            const std::lock_guard lock(m_mutex);
            closed = m_currentClosed;
            m_current = nullptr;
        }
        m_exchangeEnded.notify_all();
        watchdog.join();
        if (closed) {
            static_cast<void>(exchange.release()); // Abort or the deadline closed it
            return {};
        }
        return answer;
    }

    void Abort() override
    {
        const std::lock_guard lock(m_mutex);
        m_aborted = true;
        CloseCurrent();
    }

private:
    // Called with m_mutex held.
    void CloseCurrent()
    {
        if (m_current != nullptr && !m_currentClosed) {
            WinHttpCloseHandle(m_current);
            m_currentClosed = true;
        }
    }

    bool Prepare(HINTERNET exchange, const HttpExchangeRequest& request) const
    {
        const int timeout = static_cast<int>(m_timeoutMs);
        if (!WinHttpSetTimeouts(exchange, timeout, timeout, timeout, timeout))
            return false;
        if (!request.followRedirects) {
            DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
            if (!WinHttpSetOption(exchange, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy))
                return false;
        }
        for (const auto& [name, value] : request.headers) {
            // Proxy credentials go to WinHTTP's own options, never out as a header.
            if (IsProxyAuthorization(name))
                continue;
            // Added beside any header of the same name: a caller's "user-agent: x" goes out
            // together with the default User-Agent line.
            const std::wstring line = Wide(name, kLatin1) + L": " + Wide(value, kLatin1);
            if (!WinHttpAddRequestHeaders(exchange, line.c_str(), static_cast<DWORD>(line.size()),
                                          WINHTTP_ADDREQ_FLAG_ADD))
                return false;
        }
        return true;
    }

    static bool SendAndReceive(HINTERNET exchange, const HttpExchangeRequest& request)
    {
        void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
        const auto bodySize = static_cast<DWORD>(request.body.size());
        return WinHttpSendRequest(exchange, WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, bodySize, bodySize, 0) &&
               WinHttpReceiveResponse(exchange, nullptr);
    }

    static DWORD StatusOf(HINTERNET exchange)
    {
        DWORD status = 0;
        DWORD statusSize = sizeof status;
        if (!WinHttpQueryHeaders(exchange, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
            return 0;
        return status;
    }

    static HttpExchangeAnswer Perform(HINTERNET exchange, const HttpExchangeRequest& request,
                                      const ProxyCredentials* credentials,
                                      std::chrono::steady_clock::time_point deadline)
    {
        if (!SendAndReceive(exchange, request))
            return {};
        DWORD status = StatusOf(exchange);
        // A proxy that asks for the credentials WinHTTP did not offer of itself gets them once.
        if (status == HTTP_STATUS_PROXY_AUTH_REQ && credentials != nullptr) {
            if (!SetProxyCredentials(exchange, *credentials) || !SendAndReceive(exchange, request))
                return {};
            status = StatusOf(exchange);
        }
        if (status == 0)
            return {};
        HttpExchangeAnswer answer;
        answer.status = static_cast<int>(status);
        answer.headerBlock = HeaderBlock(exchange);
        char buffer[65536];
        for (;;) {
            // Only what has arrived is read, so each read ends soon; where closing the handle does
            // not end a read in progress (Wine), none starts after the deadline.
            DWORD available = 0;
            if (std::chrono::steady_clock::now() >= deadline || !WinHttpQueryDataAvailable(exchange, &available))
                return {};
            if (available == 0)
                break;
            DWORD got = 0;
            if (!WinHttpReadData(exchange, buffer, std::min<DWORD>(available, sizeof buffer), &got))
                return {};
            if (got == 0)
                break;
            if (!answer.AppendWithinBound(&HttpExchangeAnswer::body, {buffer, got}))
                return {};
        }
        return answer;
    }

    InternetHandle m_session;
    InternetHandle m_proxySession;
    long m_timeoutMs = kDefaultTimeoutMs;
    std::wstring m_proxy;
    std::mutex m_mutex;
    std::condition_variable m_exchangeEnded;
    HINTERNET m_current = nullptr;
    bool m_currentClosed = false;
    std::atomic<bool> m_aborted = false;
};

} // namespace

std::unique_ptr<HttpConnection> CreateHttpConnection()
{
    InternetHandle session(OpenSession(L""));
    if (!session)
        return nullptr;
    return std::make_unique<WinHttpConnection>(std::move(session));
}

} // namespace velmora
