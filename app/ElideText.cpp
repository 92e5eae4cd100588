/*
 * Shortens long text for a message box and passes the full text along as details only when
 * something was cut.
 */
#include "app/ElideText.h"

namespace kivo {

std::string ElideMiddle(const std::string& text, std::size_t length) {
    if (text.size() <= length) return text;
    const auto isContinuation = [&text](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80;
    };
    // With length 160 and 200 bytes, head is 80 and tail 120; each then moves away from the
    // middle's edge into its kept part, dropping a split character whole.
    std::size_t head = length / 2, tail = text.size() - length / 2;
    while (head > 0 && isContinuation(head)) --head;
    while (tail < text.size() && isContinuation(tail)) ++tail;
    return text.substr(0, head) + "\xe2\x80\xa6" + text.substr(tail);  // "…" in UTF-8
}

void MsgBoxShortened(Toolkit& toolkit, const std::string& shown, const std::string& whole, const std::string& title) {
    toolkit.MsgBox(shown, title, shown == whole ? std::string() : whole);
}

}  // namespace kivo
