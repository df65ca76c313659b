#include "app/desktop_browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

bool DesktopBrowser::Open(const std::string& address)
{
    // Callers may hand an address followed by blanks, which the system's shell drops before it
    // opens a page; in a URL they would become part of the path (%20).
    const std::size_t end = address.find_last_not_of(" \t");
    const std::string trimmed = end == std::string::npos ? std::string() : address.substr(0, end + 1);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(trimmed), QUrl::TolerantMode));
}

} // namespace velmora
