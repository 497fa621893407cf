#include "core/ShownText.h"

std::string ShownText::Of(std::string_view text)
{
    if (text.size() <= MAX_BYTES) {
        return std::string(text);
    }
    size_t cut = MAX_BYTES;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}
