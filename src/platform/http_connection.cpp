#include "platform/http_connection.h"

#include <algorithm>

namespace velmora {

bool HttpExchangeAnswer::AppendWithinBound(std::string HttpExchangeAnswer::*part, std::string_view bytes)
{
    std::string& grown = this->*part;
    const std::size_t room = kMaxHttpAnswerBytes - std::min(body.size() + headerBlock.size(), kMaxHttpAnswerBytes);
    if (bytes.size() > room)
        return false;
    // Plain doubling could take twice the bound while the old buffer is still held.
    if (grown.size() + bytes.size() > grown.capacity())
        grown.reserve(std::min(std::max(grown.capacity() * 2, grown.size() + bytes.size()), grown.size() + room));
    grown.append(bytes);
    return true;
}

} // namespace velmora
