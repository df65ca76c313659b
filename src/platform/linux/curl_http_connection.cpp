#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/http_connection.h"
#include "platform/linux/curl_library.h"

namespace velmora {
namespace {

struct HeaderListDeleter
{
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool AppendHeader(HeaderList& list, const std::string& line)
{
    curl_slist* grown = list.get_deleter().curl->slistAppend(list.get(), line.c_str());
    if (grown == nullptr)
        return false;
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
}

/// Writes into line the line libcurl sends as given: "Name;" is its way of sending a header with
/// an empty value. One buffer serves every line, since libcurl copies each.
void WriteHeaderLine(std::string& line, const std::string& name, const std::string& value)
{
    line.assign(name);
    if (value.empty())
        line += ';';
    else
        line.append(": ").append(value);
}

bool HasHeader(const HttpExchangeRequest& request, std::string_view name)
{
    for (const auto& [headerName, value] : request.headers) {
        if (SameNameIgnoringCase(headerName, name))
            return true;
    }
    return false;
}

// These are called from libcurl's C code, so nothing may be thrown out of them: a count other
// than the one given ends the transfer as a failure.
size_t CollectBody(char* data, size_t size, size_t count, void* answer)
{
    try {
        auto* into = static_cast<HttpExchangeAnswer*>(answer);
        return into->AppendWithinBound(&HttpExchangeAnswer::body, {data, size * count}) ? size * count : 0;
    } catch (...) {
        return 0;
    }
}

size_t CollectHeaderLine(char* data, size_t size, size_t count, void* answer)
{
    try {
        auto* into = static_cast<HttpExchangeAnswer*>(answer);
        std::string_view line(data, size * count);
        // Every status line begins a new response (a redirect, a proxy's answer to CONNECT, an
        // interim 100): only the final response's headers are kept.
        if (line.starts_with("HTTP/")) {
            into->headerBlock.clear();
            return size * count;
        }
        // Servers may end lines with a bare LF; the block handed on always uses CR LF.
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            return size * count;
        // A line cut short by the bound fails the whole exchange, so it is never seen.
        const bool kept = into->AppendWithinBound(&HttpExchangeAnswer::headerBlock, line) &&
                          into->AppendWithinBound(&HttpExchangeAnswer::headerBlock, "\r\n");
        return kept ? size * count : 0;
    } catch (...) {
        return 0;
    }
}

bool IsHttps(std::string_view url)
{
    constexpr std::string_view kScheme = "https://";
    return url.size() >= kScheme.size() && SameNameIgnoringCase(url.substr(0, kScheme.size()), kScheme);
}

// As many as the platform's own request object follows.
constexpr long kMaxRedirects = 10;

/// libcurl asks this while it waits (at least once a second); non-zero ends the transfer.
int ContinueUnlessAborted(void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(aborted)->load() ? 1 : 0;
}

/// The options an exchange puts on its easy handle besides the address, the header lists, the body
/// and the places the answer goes to. Two exchanges with equal settings configure the handle alike,
/// so the second one finds it configured already.
struct HandleSettings
{
    long timeoutMs = 0;
    std::string proxy;
    bool https = false;
    bool followRedirects = false;
    std::string method;
    bool hasBody = false;
    /// VELMORA_CA_BUNDLE; "" for the system's authorities.
    std::string authorities;

    bool operator==(const HandleSettings&) const = default;
};

/// An easy handle and the settings last put on it; none on a new handle.
struct EasyHandle
{
    CURL* handle = nullptr;
    std::optional<HandleSettings> settings;
};

/// The easy handle the last connection on this thread left behind, for the next one to take: a new
/// handle costs its own connection cache and wake-up socket pair, as much as a short exchange on
/// 127.0.0.1. A handle is left here only when none of its connections is still open, so what one
/// connection opened never carries over to the next.
class ParkedHandle
{
public:
    ParkedHandle() = default;
    ~ParkedHandle() { Release(); }
    ParkedHandle(const ParkedHandle&) = delete;
    ParkedHandle& operator=(const ParkedHandle&) = delete;

    /// The parked handle, or a new one; one without a handle when none can be made.
    EasyHandle Take(const CurlLibrary& curl)
    {
        if (m_easy.handle == nullptr)
            return {curl.easyInit(), std::nullopt};
        return std::exchange(m_easy, {});
    }

    void Park(const CurlLibrary& curl, EasyHandle easy)
    {
        Release();
        m_curl = &curl;
        m_easy = std::move(easy);
    }

private:
    void Release()
    {
        if (m_easy.handle != nullptr)
            m_curl->easyCleanup(std::exchange(m_easy, {}).handle);
    }

    const CurlLibrary* m_curl = nullptr;
    EasyHandle m_easy;
};

thread_local ParkedHandle tParkedHandle;

class CurlHttpConnection final : public HttpConnection
{
public:
    CurlHttpConnection(const CurlLibrary& curl, EasyHandle easy) : m_curl(curl), m_easy(std::move(easy)) {}
    ~CurlHttpConnection() override
    {
        if (m_leavesNothingOpen && !m_aborted)
            tParkedHandle.Park(m_curl, std::move(m_easy));
        else
            m_curl.easyCleanup(m_easy.handle);
    }
    CurlHttpConnection(const CurlHttpConnection&) = delete;
    CurlHttpConnection& operator=(const CurlHttpConnection&) = delete;

    void SetTimeout(long milliseconds) override { m_timeoutMs = milliseconds; }
    void SetProxy(const std::string& proxy) override { m_proxy = proxy; }
    HttpExchangeAnswer Exchange(const HttpExchangeRequest& request) override;
    void Abort() override { m_aborted = true; }

private:
    /// Forgets every option of the handle and puts the given settings on it.
    void Configure(const HandleSettings& settings);
    /// Whether the last exchange left no connection open: the server closed the one it used, and
    /// no redirect left an earlier one behind.
    bool NothingLeftOpen() const;

    const CurlLibrary& m_curl;
    EasyHandle m_easy; // its handle is owned; cleaned up or parked by the destructor
    std::atomic<bool> m_aborted = false;
    bool m_leavesNothingOpen = true;
    long m_timeoutMs = kDefaultTimeoutMs;
    std::string m_proxy;
};

void CurlHttpConnection::Configure(const HandleSettings& settings)
{
    CURL* curl = m_easy.handle;
    // Reset forgets the previous exchange's options but keeps its open connections.
    m_curl.easyReset(curl);
    // Web addresses only: a configured address never reads local files or other protocols. Once
    // on HTTPS, a redirect never leads back to clear text.
    m_curl.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    m_curl.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, settings.https ? "https" : "http,https");
    m_curl.easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    m_curl.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    m_curl.easySetopt(curl, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    // An empty proxy also keeps libcurl from taking one from the environment.
    m_curl.easySetopt(curl, CURLOPT_PROXY, settings.proxy.c_str());
    m_curl.easySetopt(curl, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    m_curl.easySetopt(curl, CURLOPT_FOLLOWLOCATION, settings.followRedirects ? 1L : 0L);
    m_curl.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.authorities.empty())
        m_curl.easySetopt(curl, CURLOPT_CAINFO, settings.authorities.c_str());
    m_curl.easySetopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    m_curl.easySetopt(curl, CURLOPT_HEADERFUNCTION, &CollectHeaderLine);
    m_curl.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    m_curl.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &ContinueUnlessAborted);
    if (settings.method == "HEAD")
        m_curl.easySetopt(curl, CURLOPT_NOBODY, 1L);
    // A body turns libcurl's request into a POST, so any other method is named outright.
    else if (settings.method != "POST" && (settings.method != "GET" || settings.hasBody))
        m_curl.easySetopt(curl, CURLOPT_CUSTOMREQUEST, settings.method.c_str());
}

bool CurlHttpConnection::NothingLeftOpen() const
{
    curl_socket_t open = CURL_SOCKET_BAD;
    long redirects = 0;
    return m_curl.easyGetinfo(m_easy.handle, CURLINFO_ACTIVESOCKET, &open) == CURLE_OK && open == CURL_SOCKET_BAD &&
           m_curl.easyGetinfo(m_easy.handle, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK && redirects == 0;
}

HttpExchangeAnswer CurlHttpConnection::Exchange(const HttpExchangeRequest& request)
{
    if (m_aborted)
        return {};

    HeaderList serverHeaders(nullptr, {&m_curl});
    HeaderList proxyHeaders(nullptr, {&m_curl});
    std::string line;
    for (const auto& [name, value] : request.headers) {
        if (name.empty())
            continue;
        HeaderList& list = SameNameIgnoringCase(name, "Proxy-Authorization") ? proxyHeaders : serverHeaders;
        WriteHeaderLine(line, name, value);
        if (!AppendHeader(list, line))
            return {};
    }
    // libcurl adds these of its own accord, the last two only to a request with a body; only what
    // the caller asked for is sent.
    const bool sendsBody = request.method != "HEAD" && (request.method == "POST" || !request.body.empty());
    for (const char* ownHeader : {"Accept", "Content-Type", "Expect"}) {
        const bool addedByCurl = sendsBody || std::string_view(ownHeader) == "Accept";
        if (addedByCurl && !HasHeader(request, ownHeader) && !AppendHeader(serverHeaders, std::string(ownHeader) + ":"))
            return {};
    }

    // Resetting and configuring a handle costs about as much as the rest of a short exchange on
    // 127.0.0.1, and successive exchanges mostly want the same settings.
    const char* authorities = std::getenv("VELMORA_CA_BUNDLE");
    HandleSettings settings{m_timeoutMs,
                            m_proxy,
                            IsHttps(request.url),
                            request.followRedirects,
                            request.method,
                            !request.body.empty(),
                            authorities == nullptr ? "" : authorities};
    if (m_easy.settings != settings) {
        Configure(settings);
        m_easy.settings = std::move(settings);
    }
    // What points at this exchange's own data is set every time.
    CURL* curl = m_easy.handle;
    HttpExchangeAnswer answer;
    m_curl.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    m_curl.easySetopt(curl, CURLOPT_HTTPHEADER, serverHeaders.get());
    m_curl.easySetopt(curl, CURLOPT_PROXYHEADER, proxyHeaders.get());
    m_curl.easySetopt(curl, CURLOPT_WRITEDATA, &answer);
    m_curl.easySetopt(curl, CURLOPT_HEADERDATA, &answer);
    m_curl.easySetopt(curl, CURLOPT_XFERINFODATA, &m_aborted);
    if (sendsBody) {
        m_curl.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        m_curl.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    const CURLcode performed = m_curl.easyPerform(curl);
    // Once one exchange left a connection open, a later one that did not still leaves that one.
    m_leavesNothingOpen = m_leavesNothingOpen && NothingLeftOpen();
    if (performed != CURLE_OK)
        return {};
    long status = 0;
    m_curl.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    return answer;
}

} // namespace

std::unique_ptr<HttpConnection> CreateHttpConnection()
{
    const CurlLibrary* curl = Curl();
    if (curl == nullptr)
        return nullptr;
    EasyHandle easy = tParkedHandle.Take(*curl);
    if (easy.handle == nullptr)
        return nullptr;
    return std::make_unique<CurlHttpConnection>(*curl, std::move(easy));
}

} // namespace velmora
