/*
 * Checks the web request function against local servers: the request line, header lines, body and
 * cookies it sends for each set of arguments, and what it writes back into the argument struct
 * (status, response headers, returned and merged cookies). A fixture server answers by target path
 * and logs each request it receives, so the tests compare what arrived rather than what was meant
 * to be sent. Other tests bring their own servers: a keep-alive one that counts connections,
 * silent ones for time-outs and aborts, and HTTPS ones whose certificate is trusted through an
 * environment variable for as long as a guard object lives. Redirects, proxies and caller-owned
 * connection objects are covered, and every kind of failure must end with an empty answer and
 * status 0.
 */
#include "web/web_request.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "servers/local_http_server.h"
#include "servers/self_signed_https_server.h"

namespace velmora {
namespace {

// The line the request adds when the caller's headers hold no line beginning with the exact text
// "User-Agent:". Tests compare whole lines against it.
const std::string kUserAgentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The header lines the caller controls: without those the protocol itself needs.
std::vector<std::string> CallerHeaderLines(const ReceivedRequest& request)
{
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        // Received order is kept, because several tests check where the default lines fall
        // relative to the caller's own lines.
        if (!line.starts_with("Host:") && !line.starts_with("Content-Length:"))
            lines.push_back(line);
    }
    return lines;
}

// The prefix match is letter-case sensitive, so "Cookie" matches a line named "Cookie" but not one
// named "cookie".
bool HasLineStartingWith(const ReceivedRequest& request, const std::string& start)
{
    return std::any_of(request.headerLines.begin(), request.headerLines.end(),
                       [&start](const std::string& line) { return line.starts_with(start); });
}

TEST(HeaderLine, NameUpToTheFirstColonAndValueAfterIt)
{
    EXPECT_EQ(HeaderLineName(" Location : http://a:80/ "), "Location");
    EXPECT_EQ(HeaderLineValue(" Location : http://a:80/ "), "http://a:80/");
    EXPECT_EQ(HeaderLineName("no colon"), "");
    EXPECT_EQ(HeaderLineValue("no colon"), "");
    EXPECT_EQ(HeaderLineValue("Empty:"), "");
}

class WebRequestTest : public testing::Test
{
protected:
    // Reads the log without waiting, which relies on WebRequest having returned only after its
    // exchange. With no request logged it returns an empty request, so the caller's checks fail
    // instead of reading past the end.
    ReceivedRequest Only() const
    {
        const std::vector<ReceivedRequest> requests = m_server.Requests();
        EXPECT_EQ(requests.size(), 1U);
        return requests.empty() ? ReceivedRequest{} : requests.front();
    }

    // A HEAD gets a header promising five bytes and no body. /from redirects to /to, and /cookies
    // sends two Set-Cookie lines plus an X-Set-Cookie look-alike. /lf-only ends its lines with
    // bare line feeds, /lower-case varies the case of Set-Cookie, and /missing is a 404 with a
    // body. Any other target gets "answer".
    LocalHttpServer m_server{[](const ReceivedRequest& request) -> std::optional<std::string> {
        if (request.requestLine.starts_with("HEAD "))
            return "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n";
        if (request.Target() == "/from")
            return HttpResponse(302, "moved", {"Location: /to"});
        if (request.Target() == "/cookies")
            return HttpResponse(200, "", {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2", "X-Set-Cookie: c=3"});
        if (request.Target() == "/lf-only")
            return "HTTP/1.1 200 OK\nSet-Cookie: a=1; path=/\nSet-Cookie: b=2\nContent-Length: 2\nConnection: "
                   "close\n\nok";
        if (request.Target() == "/lower-case")
            return HttpResponse(200, "ok", {"set-cookie: a=1; path=/", "SET-COOKIE: b=2"});
        if (request.Target() == "/missing")
            return HttpResponse(404, "gone", {"X-Test: 1"});
        return HttpResponse(200, "answer");
    }};
};

TEST_F(WebRequestTest, GetSendsTheDefaultHeadersInOrder)
{
    // The referer defaults to the requested URL itself, query included.
    const std::string url = m_server.Url("/page?x=1");
    WebRequestArgs args;
    EXPECT_EQ(WebRequest(url, args), "answer");
    EXPECT_EQ(Only().requestLine, "GET /page?x=1 HTTP/1.1");
    EXPECT_EQ(CallerHeaderLines(Only()),
              (std::vector<std::string>{"Accept: */*", "Referer: " + url, "Accept-Language: zh-cn", kUserAgentLine}));
    // The headers actually sent are written back into requestHeaders, joined by CRLF with no
    // trailing CRLF.
    EXPECT_EQ(args.requestHeaders,
              "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn\r\n" + kUserAgentLine);
    EXPECT_EQ(args.statusCode, 200);
}

TEST_F(WebRequestTest, PostAddsTheFormContentType)
{
    const std::string url = m_server.Url("/api");
    WebRequestArgs args;
    args.method = 1;
    args.body = "q=1";
    EXPECT_EQ(WebRequest(url, args), "answer");
    EXPECT_EQ(Only().requestLine, "POST /api HTTP/1.1");
    // The form content type follows all the default lines.
    EXPECT_EQ(CallerHeaderLines(Only()),
              (std::vector<std::string>{"Accept: */*", "Referer: " + url, "Accept-Language: zh-cn", kUserAgentLine,
                                        "Content-Type: application/x-www-form-urlencoded"}));
    EXPECT_EQ(Only().body, "q=1");
}

TEST_F(WebRequestTest, CallerHeadersComeFirstAndKeepTheirOwnUserAgent)
{
    const std::string url = m_server.Url("/");
    struct Case
    {
        Text headers;
        std::vector<std::string> sent;
    };
    // In the third case the empty line is dropped and "X-One:  1 " is sent as "X-One: 1". The
    // caller's Accept and Referer take the place of the defaults at the caller's position, and
    // only the missing defaults are appended.
    const Case cases[] = {
        {"User-Agent: x", {"User-Agent: x", "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn"}},
        // Searched with letter case: a lower-case name gets the default line as well.
        {"user-agent: x",
         {"user-agent: x", "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn", kUserAgentLine}},
        {"Accept: text/html\r\n\r\nX-One:  1 \r\nReferer: r",
         {"Accept: text/html", "X-One: 1", "Referer: r", "Accept-Language: zh-cn", kUserAgentLine}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WebRequestArgs args;
        args.requestHeaders = cases[i].headers;
        WebRequest(url, args);
        // Waiting for i + 1 requests makes sure the i-th one is logged before it is read by index.
        m_server.WaitForRequests(i + 1);
        EXPECT_EQ(CallerHeaderLines(m_server.Requests()[i]), cases[i].sent) << cases[i].headers;
    }
}

TEST_F(WebRequestTest, PostRewritesALowerCaseContentType)
{
    WebRequestArgs args;
    args.method = 1;
    args.requestHeaders = "content-type: text/plain";
    WebRequest(m_server.Url("/"), args);
    const std::vector<std::string> lines = CallerHeaderLines(Only());
    // The lower-case name is rewritten and keeps its place at the front, and no form type is added
    // after it, so exactly one Content-Type line remains.
    EXPECT_EQ(lines.front(), "Content-Type: text/plain");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Content-Type:"); }),
              1);
    // The written-back headers show the rewritten name too; 24 is the length of "Content-Type:
    // text/plain".
    EXPECT_EQ(args.requestHeaders.substr(0, 24), "Content-Type: text/plain");
}

TEST_F(WebRequestTest, MethodTable)
{
    // Method numbers as shown here and below: 0 GET, 1 POST, 2 HEAD, 3 PUT, 5 DELETE. The value 9,
    // outside the table, is sent as a GET.
    WebRequestArgs outside;
    outside.method = 9;
    EXPECT_EQ(WebRequest(m_server.Url("/"), outside), "answer");
    WebRequestArgs head;
    head.method = 2;
    // The HEAD answer promises five bytes, yet no body is read, and the status is still reported.
    EXPECT_EQ(WebRequest(m_server.Url("/"), head), "");
    EXPECT_EQ(head.statusCode, 200);
    WebRequestArgs remove;
    remove.method = 5;
    WebRequest(m_server.Url("/"), remove);
    m_server.WaitForRequests(3);
    const std::vector<ReceivedRequest> requests = m_server.Requests();
    EXPECT_EQ(requests[0].requestLine, "GET / HTTP/1.1");
    EXPECT_EQ(requests[1].requestLine, "HEAD / HTTP/1.1");
    EXPECT_EQ(requests[2].requestLine, "DELETE / HTTP/1.1");
}

TEST_F(WebRequestTest, BodyBytesGoInsteadOfTheTextBody)
{
    WebRequestArgs args;
    // Method 3 is PUT. A set bodyBytes is sent as is, embedded zero byte included, and the text
    // body is ignored.
    args.method = 3;
    args.body = "ignored";
    args.bodyBytes = ByteString("a\0b", 3);
    WebRequest(m_server.Url("/"), args);
    EXPECT_EQ(Only().requestLine, "PUT / HTTP/1.1");
    EXPECT_EQ(Only().body, ByteString("a\0b", 3));
}

TEST_F(WebRequestTest, StatusAndResponseHeaders)
{
    WebRequestArgs args;
    EXPECT_EQ(WebRequest(m_server.Url("/missing"), args), "gone");
    EXPECT_EQ(args.statusCode, 404);
    EXPECT_NE(args.responseHeaders.find("X-Test: 1\r\n"), Text::npos);
    // The header block holds the header lines, each ending in CRLF, without the status line.
    EXPECT_EQ(args.responseHeaders.find("HTTP/1.1"), Text::npos);
}

TEST_F(WebRequestTest, RedirectsAreFollowedUnlessSwitchedOff)
{
    WebRequestArgs follow;
    EXPECT_EQ(WebRequest(m_server.Url("/from"), follow), "answer");
    EXPECT_EQ(follow.statusCode, 200);
    EXPECT_EQ(follow.responseHeaders.find("Location"), Text::npos); // the final response's headers

    WebRequestArgs stay;
    stay.noRedirect = true;
    EXPECT_EQ(WebRequest(m_server.Url("/from"), stay), "moved");
    EXPECT_EQ(stay.statusCode, 302);
    // Three requests in all: /from and /to for the followed call, and /from alone for the one that
    // stays.
    EXPECT_EQ(m_server.Requests().size(), 3U);
}

// Successive exchanges on one handle, a caller's connection or the one the previous call left
// behind: nothing of one exchange (method, body, header lines, redirect policy) reaches the next,
// whether the next wants the same settings or other ones.
TEST_F(WebRequestTest, NothingOfAnExchangeCarriesOverToTheNextOnTheSameHandle)
{
    struct Step
    {
        int method;
        Text body;
        Text headers;
        bool noRedirect;
        std::string target;
        ByteString answer;
    };
    // Adjacent steps differ so that a leftover would show. A POST is followed by a GET, and a HEAD
    // by a GET, which would come back empty if HEAD stuck. A redirect switched off is followed by
    // one switched on.
    const Step steps[] = {
        {1, "q=1", "", false, "/a", "answer"},
        {1, "q=22", "X-One: 1", false, "/b", "answer"}, // the same settings with other data
        {0, "", "", false, "/c", "answer"},
        {2, "", "", false, "/d", ""},
        {0, "", "", false, "/e", "answer"},
        {3, "p", "", false, "/f", "answer"},
        {0, "", "", true, "/from", "moved"},
        {0, "", "", false, "/from", "answer"},
        {5, "", "", false, "/g", "answer"},
        {0, "", "", false, "/h", "answer"},
    };
    // What the server sees: request line and body.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"POST /a HTTP/1.1", "q=1"}, {"POST /b HTTP/1.1", "q=22"}, {"GET /c HTTP/1.1", ""},
        {"HEAD /d HTTP/1.1", ""},    {"GET /e HTTP/1.1", ""},      {"PUT /f HTTP/1.1", "p"},
        {"GET /from HTTP/1.1", ""},  {"GET /from HTTP/1.1", ""},   {"GET /to HTTP/1.1", ""},
        {"DELETE /g HTTP/1.1", ""},  {"GET /h HTTP/1.1", ""},
    };
    // One pass builds a fresh exchange per call, the other routes every call through one
    // caller-owned connection; before marks where this pass's requests begin in the server's log.
    for (const bool callersConnection : {false, true}) {
        const std::size_t before = m_server.Requests().size();
        const std::unique_ptr<HttpConnection> connection = CreateHttpConnection();
        for (const Step& step : steps) {
            WebRequestArgs args;
            args.method = step.method;
            args.body = step.body;
            args.requestHeaders = step.headers;
            args.noRedirect = step.noRedirect;
            if (callersConnection)
                args.requestObject = connection.get();
            EXPECT_EQ(WebRequest(m_server.Url(step.target), args), step.answer) << step.target;
        }
        m_server.WaitForRequests(before + expected.size());
        const std::vector<ReceivedRequest> requests = m_server.Requests();
        // The log has one entry more than there are steps, because the followed /from adds a
        // request for /to. ASSERT ends the pass on a wrong count, since the loop below indexes by
        // position.
        ASSERT_EQ(requests.size(), before + expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ReceivedRequest& request = requests[before + i];
            EXPECT_EQ(request.requestLine, expected[i].first) << callersConnection;
            EXPECT_EQ(request.body, expected[i].second) << request.requestLine;
            // Only the second request, index 1, was given the X-One line.
            EXPECT_EQ(HasLineStartingWith(request, "X-One:"), i == 1) << request.requestLine;
            const bool withBody = !expected[i].second.empty() || request.requestLine.starts_with("POST");
            // Content-Length must appear on every POST, even an empty one, and on any request with
            // a body, and on nothing else. A length left over from a POST would therefore show on
            // the following GET.
            EXPECT_EQ(HasLineStartingWith(request, "Content-Length:"), withBody) << request.requestLine;
        }
    }
}

TEST_F(WebRequestTest, SetCookieLinesAreCollected)
{
    WebRequestArgs args;
    WebRequest(m_server.Url("/cookies"), args);
    // Only lines named Set-Cookie count, so X-Set-Cookie is ignored. Attributes such as path are
    // dropped, leaving the name=value pairs joined by "; ".
    EXPECT_EQ(args.returnedCookies, "a=1; b=2");
    // Without caller cookies no Cookie header is sent at all.
    EXPECT_FALSE(HasLineStartingWith(Only(), "Cookie"));

    WebRequestArgs none;
    WebRequest(m_server.Url("/"), none);
    EXPECT_EQ(none.returnedCookies, "");
}

TEST_F(WebRequestTest, HeaderLinesOfEveryFormAreCollected)
{
    const struct
    {
        const char* target;
        const char* headerBlock;
    } cases[] = {
        {"/lf-only", "Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\nContent-Length: 2\r\nConnection: close\r\n"},
        {"/lower-case", "set-cookie: a=1; path=/\r\nSET-COOKIE: b=2\r\nContent-Length: 2\r\nConnection: close\r\n"},
    };
    for (const auto& c : cases) {
        WebRequestArgs args;
        EXPECT_EQ(WebRequest(m_server.Url(c.target), args), "ok") << c.target;
        // Bare line feeds come back as CRLF, and the names keep the letter case the server used,
        // while Set-Cookie is recognised in any case.
        EXPECT_EQ(args.responseHeaders, c.headerBlock) << c.target;
        EXPECT_EQ(args.returnedCookies, "a=1; b=2") << c.target;
    }
}

TEST_F(WebRequestTest, CallerCookiesAreSentAndMerged)
{
    WebRequestArgs args;
    args.cookies.emplace("b=0; c=3");
    WebRequest(m_server.Url("/cookies"), args);
    // The caller's cookies go first among the caller-controlled lines, as one Cookie line.
    EXPECT_EQ(CallerHeaderLines(Only()).front(), "Cookie: b=0; c=3");
    // The server's names keep the server's order, and its b=2 replaces the caller's b=0. Caller
    // names the server did not set are appended. With merging on, the result also replaces
    // cookies.
    EXPECT_EQ(args.returnedCookies, "a=1; b=2; c=3");
    EXPECT_EQ(args.cookies, "a=1; b=2; c=3");
}

TEST_F(WebRequestTest, EmptyCookiesStillSendTheHeaderAndMerge)
{
    WebRequestArgs args;
    // An engaged but empty optional still sends a Cookie line with an empty value; only a
    // disengaged one, as in SetCookieLinesAreCollected, sends none.
    args.cookies.emplace("");
    WebRequest(m_server.Url("/"), args);
    EXPECT_EQ(HeaderLineName(CallerHeaderLines(Only()).front()), "Cookie");
    EXPECT_EQ(HeaderLineValue(CallerHeaderLines(Only()).front()), "");
    EXPECT_EQ(args.cookies, "");
}

TEST_F(WebRequestTest, MergingCanBeSwitchedOff)
{
    WebRequestArgs args;
    args.cookies.emplace("c=3");
    args.mergeCookies = false;
    WebRequest(m_server.Url("/cookies"), args);
    // Without merging, returnedCookies holds only the server's pairs and the caller's cookies stay
    // as they were.
    EXPECT_EQ(args.returnedCookies, "a=1; b=2");
    EXPECT_EQ(args.cookies, "c=3");
}

TEST_F(WebRequestTest, ProxyCredentialsOnlyWithAProxyAndAUser)
{
    // The fixture server doubles as the proxy: it receives the absolute URL in the request line
    // and answers it like any other target.
    const std::string proxy = "127.0.0.1:" + std::to_string(m_server.Port());
    const auto request = [](const std::string& url, const Text& viaProxy, const Text& user, int authFlag) {
        WebRequestArgs args;
        args.proxy = viaProxy;
        args.proxyUser = user;
        args.proxyPassword = "pw";
        args.proxyAuthFlag = authFlag;
        return WebRequest(url, args);
    };
    // Only this call has a proxy, a user and a nonzero flag, so only it may send credentials. The
    // calls with flag 0, with an empty user and without a proxy must send none.
    EXPECT_EQ(request("http://velmora.invalid/page", proxy, "user", 1), "answer");
    request("http://velmora.invalid/page", proxy, "user", 0);
    request("http://velmora.invalid/page", proxy, "", 1);
    // Without a proxy the request goes straight to the server, with only the path in its request
    // line.
    request(m_server.Url("/direct"), "", "user", 1);

    m_server.WaitForRequests(4);
    const std::vector<ReceivedRequest> requests = m_server.Requests();
    EXPECT_EQ(requests[0].requestLine, "GET http://velmora.invalid/page HTTP/1.1");
    EXPECT_TRUE(HasLineStartingWith(requests[0], "Proxy-Authorization: Basic dXNlcjpwdw=="));
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_FALSE(HasLineStartingWith(requests[i], "Proxy-Authorization")) << i;
    EXPECT_EQ(requests[3].requestLine, "GET /direct HTTP/1.1");
}

// Answers every request "ok" and keeps each connection open for more, counting the connections.
class KeepAliveServer
{
public:
    KeepAliveServer()
    {
        m_listener = ListenOnLoopback(8, m_port);
        EXPECT_GE(m_listener, 0);
        m_thread = std::thread([this] { Serve(); });
    }
    KeepAliveServer(const KeepAliveServer&) = delete;
    KeepAliveServer& operator=(const KeepAliveServer&) = delete;
    // Serve notices m_stop within one 20 ms poll period. The descriptors are closed only after the
    // join, because the vector belongs to the server thread; the listener is among them.
    ~KeepAliveServer()
    {
        m_stop = true;
        m_thread.join();
        for (const pollfd& watched : m_watched)
            ::close(watched.fd);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // Atomic because the test thread reads it while the server thread counts.
    int Connections() const { return m_connections; }

private:
    void Serve()
    {
        m_watched.push_back({m_listener, POLLIN, 0});
        while (!m_stop) {
            if (::poll(m_watched.data(), m_watched.size(), 20) <= 0)
                continue;
            // Walking backwards keeps an erase from shifting indices still to visit. A connection
            // appended during the walk sits past the start, so it is first polled on the next
            // round.
            for (std::size_t index = m_watched.size(); index-- > 0;) {
                if (m_watched[index].revents == 0)
                    continue;
                if (m_watched[index].fd == m_listener) {
                    // Each accepted connection counts once, however many requests it later
                    // carries.
                    m_watched.push_back({::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC), POLLIN, 0});
                    ++m_connections;
                    continue;
                }
                // Each request of these tests comes in one read.
                char request[4096];
                // A read of zero bytes or an error means the client closed or failed, so the
                // connection is closed and no longer watched.
                if (::read(m_watched[index].fd, request, sizeof request) <= 0) {
                    ::close(m_watched[index].fd);
                    m_watched.erase(m_watched.begin() + static_cast<std::ptrdiff_t>(index));
                    continue;
                }
                // An exact length and no Connection: close, so the client may keep the connection
                // for its next request.
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                EXPECT_EQ(::write(m_watched[index].fd, answer.data(), answer.size()),
                          static_cast<ssize_t>(answer.size()));
            }
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::vector<pollfd> m_watched; // the listener and the open connections; the server thread's
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

// Each call makes its own exchange, and nothing of it, an open connection included, carries over
// to the next; a caller's connection object keeps its open connection from one call to the next.
TEST(WebRequestConnections, OnlyACallersConnectionCarriesOver)
{
    for (const bool callersConnection : {false, true}) {
        // A fresh server per pass starts its connection count at zero.
        KeepAliveServer server;
        const std::unique_ptr<HttpConnection> connection = CreateHttpConnection();
        for (int call = 0; call < 3; ++call) {
            WebRequestArgs args;
            if (callersConnection)
                args.requestObject = connection.get();
            EXPECT_EQ(WebRequest(server.Url(), args), "ok") << callersConnection;
        }
        // Three calls without a caller's connection open three connections; through one connection
        // object they share a single one.
        EXPECT_EQ(server.Connections(), callersConnection ? 1 : 3) << callersConnection;
    }
}

TEST(WebRequestFailure, AServerThatNeverAnswersEndsAtTheTimeOut)
{
    // Returning nullopt means the server never answers, so only the one-second time-out can end
    // the call.
    LocalHttpServer silent([](const ReceivedRequest&) { return std::nullopt; });
    WebRequestArgs args;
    args.timeoutSeconds = 1;
    args.cookies.emplace("a = 1");
    EXPECT_EQ(WebRequest(silent.Url("/"), args), "");
    EXPECT_EQ(args.statusCode, 0);
    EXPECT_EQ(args.responseHeaders, "");
    // The caller's "a = 1" comes back as "a=1", even though the exchange failed.
    EXPECT_EQ(args.returnedCookies, "a=1"); // the caller's own cookies after the merge
}

TEST(WebRequestFailure, AnAbortedExchangeEndsAsAFailure)
{
    LocalHttpServer silent([](const ReceivedRequest&) { return std::nullopt; });
    const std::unique_ptr<HttpConnection> connection = CreateHttpConnection();
    // The abort comes from another thread once the server holds the request, while WebRequest is
    // blocked on the caller's connection.
    std::thread aborter([&] {
        silent.WaitForRequests(1);
        connection->Abort();
    });
    WebRequestArgs args;
    args.requestObject = connection.get();
    args.timeoutSeconds = 600; // the abort, not the time-out, ends it
    EXPECT_EQ(WebRequest(silent.Url("/"), args), "");
    aborter.join();
    // An aborted connection stays unusable: the second call fails without reaching the server,
    // whose log still holds one request.
    EXPECT_EQ(WebRequest(silent.Url("/"), args), ""); // and every later exchange
    EXPECT_EQ(silent.Requests().size(), 1U);
}

TEST(WebRequestFailure, OnlyWebAddressesAreRead)
{
    WebRequestArgs args;
    // A file address yields no content and no status.
    EXPECT_EQ(WebRequest("file:///etc/passwd", args), "");
    EXPECT_EQ(args.statusCode, 0);
}

TEST(WebRequestFailure, ARefusedConnectionGivesAnEmptyAnswer)
{
    int port = 0;
    {
        // The server ends with this block, so its port has no listener by the time of the request
        // below.
        LocalHttpServer closed([](const ReceivedRequest&) { return std::nullopt; });
        port = closed.Port();
    }
    WebRequestArgs args;
    EXPECT_EQ(WebRequest("http://127.0.0.1:" + std::to_string(port) + "/", args), "");
    EXPECT_EQ(args.statusCode, 0);
}

TEST(WebRequestFailure, ASelfSignedCertificateIsRefused)
{
    const SelfSignedHttpsServer server(std::map<std::string, std::string>{{"page", "HTTP/1.0 200 OK\r\n\r\nsecure"}});
    if (!server.Ready())
        GTEST_SKIP() << "the openssl tool cannot serve HTTPS here";
    WebRequestArgs args;
    // No bundle is trusted here, so the self-signed certificate must fail verification.
    EXPECT_EQ(WebRequest(server.Url("/page"), args), "");
    EXPECT_EQ(args.statusCode, 0);
}

// Trusts one server's certificate for as long as it lives.
class TrustedCertificate
{
public:
    explicit TrustedCertificate(const std::filesystem::path& certificate)
    {
        // Overwrite 1 replaces any bundle already set; the destructor unsets the variable rather
        // than restoring an earlier value.
        setenv("VELMORA_CA_BUNDLE", certificate.c_str(), 1);
    }
    ~TrustedCertificate() { unsetenv("VELMORA_CA_BUNDLE"); }
    TrustedCertificate(const TrustedCertificate&) = delete;
    TrustedCertificate& operator=(const TrustedCertificate&) = delete;
};

TEST(WebRequestRedirects, HttpsNeverLeadsBackToClearText)
{
    LocalHttpServer plain([](const ReceivedRequest&) -> std::optional<std::string> {
        return HttpResponse(200, "clear", {"Set-Cookie: leaked=1"});
    });
    // The port is chosen first, because the HTTPS server's own redirect target names it.
    const int port = FreeLoopbackPort();
    const std::string secure = "https://127.0.0.1:" + std::to_string(port);
    const SelfSignedHttpsServer server({{"page", "HTTP/1.0 200 OK\r\nset-cookie: s=1\r\n\r\nsecure"},
                                        {"to-https", "HTTP/1.0 302 Found\r\nLocation: " + secure + "/page\r\n\r\n"},
                                        {"to-http", "HTTP/1.0 302 Found\r\nLocation: " + plain.Url("/") + "\r\n\r\n"}},
                                       port);
    if (!server.Ready())
        GTEST_SKIP() << "the openssl tool cannot serve HTTPS here";
    const TrustedCertificate trusted(server.Certificate());

    WebRequestArgs upward;
    // An https-to-https redirect is followed, and the target's lower-case set-cookie line is
    // collected.
    EXPECT_EQ(WebRequest(server.Url("/to-https"), upward), "secure");
    EXPECT_EQ(upward.returnedCookies, "s=1");

    WebRequestArgs downward;
    downward.cookies.emplace("mine=1");
    // Being sent from https to http fails the whole exchange. The answer is empty, the status is
    // 0, only the caller's cookies come back, and the clear-text server never receives a request.
    EXPECT_EQ(WebRequest(server.Url("/to-http"), downward), "");
    EXPECT_EQ(downward.statusCode, 0);
    EXPECT_EQ(downward.returnedCookies, "mine=1");
    EXPECT_TRUE(plain.Requests().empty());

    // Without following, the redirect itself is the answer.
    WebRequestArgs stay;
    stay.noRedirect = true;
    WebRequest(server.Url("/to-http"), stay);
    EXPECT_EQ(stay.statusCode, 302);
}

TEST(WebRequestRedirects, ClearTextMayLeadAnywhere)
{
    const SelfSignedHttpsServer server(std::map<std::string, std::string>{{"page", "HTTP/1.0 200 OK\r\n\r\nsecure"}});
    if (!server.Ready())
        GTEST_SKIP() << "the openssl tool cannot serve HTTPS here";
    const TrustedCertificate trusted(server.Certificate());
    const std::string target = server.Url("/page");
    // /to-http redirects to this server's own /page. Every other target, /to-https included, is
    // sent on to the HTTPS page.
    LocalHttpServer plain([&target](const ReceivedRequest& request) -> std::optional<std::string> {
        if (request.Target() == "/to-http")
            return HttpResponse(302, "", {"Location: /page"});
        if (request.Target() == "/page")
            return HttpResponse(200, "clear");
        return HttpResponse(302, "", {"Location: " + target});
    });
    WebRequestArgs toSecure;
    EXPECT_EQ(WebRequest(plain.Url("/to-https"), toSecure), "secure");
    WebRequestArgs toClear;
    EXPECT_EQ(WebRequest(plain.Url("/to-http"), toClear), "clear");
}

} // namespace
} // namespace velmora
