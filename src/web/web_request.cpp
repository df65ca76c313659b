#include "web/web_request.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "web/base64.h"
#include "web/cookies.h"
#include "web/markers.h"

namespace velmora {
namespace {
constexpr std::array<const char*, 8> kMethodNames = {"GET",     "POST",   "HEAD",  "PUT",
                                                     "OPTIONS", "DELETE", "TRACE", "CONNECT"};
constexpr int kPostMethod = 1;
constexpr int kDefaultTimeoutSeconds = 15;

bool Lacks(std::string_view headers, std::string_view name)
{
    return FindText(headers, name) == -1;
}

/// The caller's header text with the default headers it lacks added, in their fixed order.
Text CompleteRequestHeaders(Text headers, std::string_view url, int method)
{
    // The default lines below take under 200 bytes besides the address, so the text grows once.
    headers.reserve(headers.size() + url.size() + 200);
    if (headers.empty())
        headers = "Accept: */*";
    else if (Lacks(headers, "Accept:"))
        headers += "\r\nAccept: */*";
    if (Lacks(headers, "Referer:"))
        headers.append("\r\nReferer: ").append(url);
    if (Lacks(headers, "Accept-Language:"))
        headers += "\r\nAccept-Language: zh-cn";
    if (Lacks(headers, "User-Agent:"))
        headers += "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
    if (method == kPostMethod) {
        headers = ReplaceText(headers, "content-type", "Content-Type");
        if (Lacks(headers, "Content-Type:"))
            headers += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    return headers;
}

constexpr std::string_view kSetCookie = "Set-Cookie";

/// Whether the text before the line's first ": " is Set-Cookie. Header names are
/// case-insensitive; over HTTP/2 they always arrive in lower case.
bool IsSetCookieLine(std::string_view line)
{
    // The name holds no colon, so the first ": " can only come right after it.
    const std::size_t nameEnd = kSetCookie.size();
    return line.size() >= nameEnd + 2 && line.substr(nameEnd, 2) == ": " &&
           FindText(line.substr(0, nameEnd), kSetCookie, 1, true) == 1;
}

/// The name=value parts of the response's Set-Cookie lines, joined by "; ".
Text SetCookies(std::string_view responseHeaders)
{
    Text cookies;
    ForEachTextPiece(responseHeaders, "\r\n", [&cookies](std::string_view line) {
        if (!IsSetCookieLine(line))
            return;
        if (FindText(line, ";") != -1)
            cookies += TrimBlanks(TextBetween(line, "Set-Cookie:", ";", 1, true));
        else
            cookies += TrimBlanks(ReplaceText(line, "Set-Cookie:", "", false));
        cookies += "; ";
    });
    return LeftText(cookies, static_cast<int>(cookies.size()) - 2);
}

/// The name and value of a "Name: value" line as views into it, split at its first colon and
/// trimmed; both empty without a colon.
std::pair<std::string_view, std::string_view> HeaderLineParts(std::string_view line)
{
    const int colon = FindText(line, ":");
    if (colon == -1)
        return {};
    const auto at = static_cast<std::size_t>(colon);
    return {TrimmedBlanks(line.substr(0, at - 1)), TrimmedBlanks(line.substr(at))};
}

void AddHeaderLines(std::string_view headerText, HttpExchangeRequest& request)
{
    const auto addLine = [&request](std::string_view line) {
        const auto [name, value] = HeaderLineParts(line);
        request.headers.emplace_back(name, value);
    };
    // One line more than the text has line feeds is the most it can hold.
    request.headers.reserve(request.headers.size() + 1 +
                            static_cast<std::size_t>(std::ranges::count(headerText, '\n')));
    if (FindText(headerText, "\r\n") == -1) {
        addLine(headerText);
        return;
    }
    ForEachTextPiece(headerText, "\r\n", [&addLine](std::string_view line) {
        if (!line.empty())
            addLine(line);
    });
}
} // namespace

Text HeaderLineName(std::string_view line)
{
    return Text(HeaderLineParts(line).first);
}

Text HeaderLineValue(std::string_view line)
{
    return Text(HeaderLineParts(line).second);
}

ByteString WebRequest(std::string_view url, WebRequestArgs& args)
{
    const int method = (args.method < 0 || args.method >= static_cast<int>(kMethodNames.size())) ? 0 : args.method;
    std::unique_ptr<HttpConnection> ownConnection;
    HttpConnection* connection = args.requestObject;
    if (connection == nullptr) {
        ownConnection = CreateHttpConnection();
        connection = ownConnection.get();
        if (connection == nullptr)
            return {};
    }

    if (args.timeoutSeconds != -1)
        connection->SetTimeout(1000L * (args.timeoutSeconds >= 1 ? args.timeoutSeconds : kDefaultTimeoutSeconds));

    HttpExchangeRequest request;
    request.method = kMethodNames[static_cast<std::size_t>(method)];
    request.url = url;
    request.followRedirects = !args.noRedirect;
    if (!args.proxy.empty()) {
        connection->SetProxy(args.proxy);
        if (!args.proxyUser.empty() && args.proxyAuthFlag == 1) {
            request.headers.emplace_back("Proxy-Authorization",
                                         "Basic " + Base64Encode(args.proxyUser + ":" + args.proxyPassword));
        }
    }

    args.requestHeaders = CompleteRequestHeaders(std::move(args.requestHeaders), url, method);
    if (args.cookies)
        request.headers.emplace_back("Cookie", *args.cookies);
    AddHeaderLines(args.requestHeaders, request);
    request.body = args.bodyBytes.empty() ? args.body : args.bodyBytes;

    HttpExchangeAnswer answer = connection->Exchange(request);
    args.responseHeaders = std::move(answer.headerBlock);
    args.statusCode = answer.status;
    args.returnedCookies = SetCookies(args.responseHeaders);
    if (args.mergeCookies && args.cookies)
        args.returnedCookies = MergeCookies(*args.cookies, args.returnedCookies);
    return std::move(answer.body);
}

ByteString WebRequest(std::string_view url, int method)
{
    WebRequestArgs args;
    args.method = method;
    return WebRequest(url, args);
}

} // namespace velmora
