// The WinHTTP transport against servers on 127.0.0.1, through the same WebRequest the program
// uses.
#include <atomic>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "web/web_request.h"
#include "winsock_test_server.h"

namespace velmora {
namespace {

// The header the transport adds when the caller gives no User-Agent header in exactly this case.
const std::string kDefaultUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

void AnswerOk(SOCKET client, const std::string&)
{
    // A two-byte body with Content-Length and Connection: close, so the client knows where the
    // answer ends.
    SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
}

TEST(WinHttpConnection, ASlowSenderEndsAtTheTimeOutOfTheWholeExchange)
{
    // Twenty bytes, one each half second: every phase is quick, the whole takes ten seconds.
    std::atomic<int> bytesSent = 0;
    // Sends the head at once and then one byte each half second; bytesSent is atomic because the
    // server thread counts while the test thread reads it.
    WinsockTestServer server([&bytesSent](SOCKET client, const std::string&) {
        if (!SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n"))
            return;
        for (int i = 0; i < 20 && SendAll(client, "x"); ++i) {
            ++bytesSent;
            Sleep(500);
        }
    });
    WebRequestArgs args;
    args.timeoutSeconds = 2;
    args.cookies.emplace("mine=1");
    // The two-second limit covers the whole exchange, so the request gives up with an empty body
    // and status 0, and the cookies come back as they were sent.
    EXPECT_EQ(WebRequest(server.Url("/slow"), args), "");
    EXPECT_EQ(args.statusCode, 0);
    EXPECT_EQ(args.returnedCookies, "mine=1");
    // Fewer than twenty bytes went out, so the request ended before the server finished.
    EXPECT_LT(bytesSent.load(), 20);
}

TEST(WinHttpConnection, ACallersLowerCaseHeaderGoesOutBesideTheDefault)
{
    WinsockTestServer server(AnswerOk);
    WebRequestArgs args;
    // A lower-case name does not replace the default header: both lines go out.
    args.requestHeaders = "user-agent: x";
    EXPECT_EQ(WebRequest(server.Url("/"), args), "ok");
    const std::string head = server.Heads().at(0);
    EXPECT_EQ(LinesStartingWith(head, "user-agent: x").size(), 1u) << head;
    EXPECT_EQ(LinesStartingWith(head, kDefaultUserAgent).size(), 1u) << head;

    WebRequestArgs own;
    own.requestHeaders = "User-Agent: x";
    EXPECT_EQ(WebRequest(server.Url("/"), own), "ok");
    // A header spelled exactly "User-Agent" takes the default's place, leaving one such line.
    EXPECT_EQ(LinesStartingWith(server.Heads().at(1), "User-Agent").size(), 1u) << server.Heads().at(1);
}

// A proxy that asks for credentials when a request brings none, and answers it when it does.
void AnswerAsAProxyThatAsksForCredentials(SOCKET client, const std::string& head)
{
    // No credentials in the request head get a 407 with a Basic challenge; any Proxy-Authorization
    // line gets the ordinary answer.
    if (LinesStartingWith(head, "Proxy-Authorization: ").empty()) {
        SendAll(client, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"velmora\"\r\n"
                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
    } else {
        AnswerOk(client, head);
    }
}

// Whether the credentials go out at once or after the proxy asked for them, only the proxy gets
// them.
std::vector<std::string> RequestsWithCredentials(const WinsockTestServer& server)
{
    std::vector<std::string> heads;
    for (const std::string& head : server.Heads()) {
        // Only the exact credentials line matches; heads without credentials, such as one the
        // proxy answered with 407, are left out.
        if (!LinesStartingWith(head, "Proxy-Authorization: Basic dXNlcjpwdw==").empty())
            heads.push_back(head);
    }
    return heads;
}

TEST(WinHttpConnection, ProxyCredentialsReachTheProxy)
{
    WinsockTestServer proxy(AnswerAsAProxyThatAsksForCredentials);
    WebRequestArgs args;
    args.proxy = proxy.Address();
    args.proxyUser = "user";
    args.proxyPassword = "pw";
    // The host name can never resolve, so an answer can only come through the proxy, and the
    // request line carries the absolute URL.
    EXPECT_EQ(WebRequest("http://velmora.invalid/page", args), "ok");
    const std::vector<std::string> heads = RequestsWithCredentials(proxy);
    // Exactly one request carries the credentials, whether they went out at once or after the 407.
    ASSERT_EQ(heads.size(), 1u) << proxy.Heads().size();
    EXPECT_TRUE(heads[0].starts_with("GET http://velmora.invalid")) << heads[0];
}

TEST(WinHttpConnection, ProxyCredentialsNeverReachTheServer)
{
    WinsockTestServer origin(AnswerOk);
    WebRequestArgs args;
    // The caller's own Proxy-Authorization header, sent with no proxy set, must not reach the
    // server.
    args.requestHeaders = "Proxy-Authorization: Basic dXNlcjpwdw==";
    EXPECT_EQ(WebRequest(origin.Url("/"), args), "ok");
    EXPECT_TRUE(LinesStartingWith(origin.Heads().at(0), "Proxy-Authorization").empty()) << origin.Heads().at(0);
}

TEST(WinHttpConnection, AnEndlessAnswerEndsEmpty)
{
    WinsockTestServer server([](SOCKET client, const std::string&) {
        // Pieces of 1 MiB with no Content-Length, sent until SendAll fails because the client has
        // gone.
        const std::string piece(1024 * 1024, 'x');
        if (!SendAll(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
            return;
        while (SendAll(client, piece)) {
        }
    });
    WebRequestArgs args;
    args.timeoutSeconds = 60;
    // The request ends with an empty body and status 0 instead of running on.
    EXPECT_EQ(WebRequest(server.Url("/endless"), args), "");
    EXPECT_EQ(args.statusCode, 0);
}

} // namespace
} // namespace velmora
