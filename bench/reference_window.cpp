// The least the program's own start must do, as a reference for its start-up time and peak
// memory: fetch the update page once through libcurl (from $VELMORA_UPDATE_URL, the local server
// bench/run starts), then show one window with a line of Chinese text. It says "shown" when its
// window is, and ends then unless given --stay.

#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <curl/curl.h>

#include "shown_window.h"

namespace {

size_t KeepNothing(char* /*bytes*/, size_t size, size_t count, void* /*user*/)
{
    return size * count;
}

bool FetchUpdatePage(const char* url)
{
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
        return false;
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, KeepNothing);
    const bool fetched = curl_easy_perform(handle) == CURLE_OK;
    curl_easy_cleanup(handle);
    return fetched;
}

} // namespace

int main(int argc, char** argv)
{
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    const char* url = std::getenv("VELMORA_UPDATE_URL");
    QApplication application(argc, argv);
    if (url == nullptr || !FetchUpdatePage(url))
        return 1;
    ShownWindow window(stay);
    window.setWindowTitle(QStringLiteral("velmora bench reference"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("批量文件操作：正在检查更新")));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
