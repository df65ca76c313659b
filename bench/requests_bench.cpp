// Times sequential GETs against a server on 127.0.0.1: through WebRequest; the same requests made
// with libcurl directly; and made with libcurl directly sending the same header lines as
// WebRequest, so that both put the same bytes on the wire and the server does the same work.
// Every round makes <requests per batch> requests on each side and is printed as "<ours seconds>
// <libcurl seconds> <libcurl with our headers seconds>" (the first round warms up and is not
// printed). Within a round the sides take turns in slices of a tenth of the batch, the side that
// goes first changing from slice to slice, so that a burst of load from other programs (a batch
// lasts about 10 ms) meets the three sides alike instead of one side's whole batch. Given a side
// ("ours", "libcurl" or "headers"), only that side runs, for profiling it alone with perf or strace.
//
//   velmora_bench_requests <requests per batch> <rounds> [ours|libcurl|headers]

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "servers/local_http_server.h"
#include "web/web_request.h"

namespace {

struct EasyHandleDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t KeepBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

template <typename Batch>
double SecondsOf(const Batch& batch)
{
    const auto start = std::chrono::steady_clock::now();
    batch();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <requests per batch> <rounds> [ours|libcurl|headers]\n", argv[0]);
        return 2;
    }
    const std::string only = argc == 4 ? argv[3] : "";
    const int requests = std::stoi(argv[1]);
    const int rounds = std::stoi(argv[2]);
    const std::string page(2048, 'v');
    velmora::LocalHttpServer server([&page](const velmora::ReceivedRequest&) {
        return velmora::HttpResponse(200, page, {"Content-Type: text/html"});
    });
    const std::string url = server.Url("/page");

    curl_global_init(CURL_GLOBAL_DEFAULT);
    int failures = 0;
    const auto ours = [&](int count) {
        for (int i = 0; i < count; ++i)
            failures += velmora::WebRequest(url).size() != page.size();
    };
    // The header lines WebRequest sends for a GET without optional inputs; Accept replaces
    // libcurl's own.
    const std::string referer = "Referer: " + url;
    std::unique_ptr<curl_slist, HeaderListDeleter> ourHeaders;
    for (const char* line : {"Accept: */*", referer.c_str(), "Accept-Language: zh-cn",
                             "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"}) {
        curl_slist* grown = curl_slist_append(ourHeaders.get(), line);
        if (grown == nullptr)
            return 1;
        static_cast<void>(ourHeaders.release());
        ourHeaders.reset(grown);
    }
    // Each libcurl side keeps one handle, and with it its connection cache, for the whole run.
    const std::unique_ptr<CURL, EasyHandleDeleter> plainHandle(curl_easy_init());
    const std::unique_ptr<CURL, EasyHandleDeleter> headersHandle(curl_easy_init());
    const auto plain = [&](CURL* handle, const curl_slist* headers, int count) {
        for (int i = 0; i < count; ++i) {
            std::string body;
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, KeepBody);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
            failures += curl_easy_perform(handle) != CURLE_OK || body.size() != page.size();
        }
    };
    const std::array<const char*, 3> sideNames = {"ours", "libcurl", "headers"};
    const std::array<std::function<void(int)>, 3> sides = {
        ours,
        [&](int count) { plain(plainHandle.get(), nullptr, count); },
        [&](int count) { plain(headersHandle.get(), ourHeaders.get(), count); },
    };
    constexpr int kSlices = 10;
    for (int round = 0; round <= rounds; ++round) {
        std::array<double, 3> seconds = {};
        for (int slice = 0; slice < kSlices; ++slice) {
            // The slices add up to the whole batch.
            const int count = requests * (slice + 1) / kSlices - requests * slice / kSlices;
            for (std::size_t turn = 0; turn < sides.size(); ++turn) {
                const std::size_t side = (static_cast<std::size_t>(slice) + turn) % sides.size();
                if (only.empty() || only == sideNames[side])
                    seconds[side] += SecondsOf([&] { sides[side](count); });
            }
        }
        if (round > 0)
            std::printf("%.6f %.6f %.6f\n", seconds[0], seconds[1], seconds[2]);
    }
    curl_global_cleanup();
    if (failures != 0) {
        std::fprintf(stderr, "%d requests failed\n", failures);
        return 1;
    }
    return 0;
}
