/*
 * Converts between the text's CRLF line ends and the single line feeds a QPlainTextEdit holds, for
 * reading, replacing and appending its text.
 */
#include "console/box_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/qt_text.h"

namespace velmora {
namespace {
QString ShownText(std::string_view text)
{
    return ToQString(ReplaceText(text, "\r\n", "\n"));
}
} // namespace

Text BoxText(const QPlainTextEdit* box)
{
    // Every line feed becomes CRLF, so text read back has CRLF breaks even where only a line feed
    // was set.
    return ReplaceText(ToText(box->toPlainText()), "\n", "\r\n");
}

void SetBoxText(QPlainTextEdit* box, std::string_view text)
{
    box->setPlainText(ShownText(text));
}

void AppendBoxText(QPlainTextEdit* box, std::string_view text)
{
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(ShownText(text));
    box->ensureCursorVisible();
}

} // namespace velmora
