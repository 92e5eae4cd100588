#pragma once
// A text sink with the three operations of a script-runtime text stream, and one kept in memory.

#include <string>
#include <string_view>

namespace kivo {

inline constexpr std::string_view kLineEnd = "\r\n";

class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view text) = 0;
    virtual void Writeline(std::string_view text) = 0;
    virtual void WriteBlankLines(int count) = 0;
};

// Appends to a string; the line ends are CR LF like the file's.
class MemoryText final : public TextOutput {
public:
    void write(std::string_view text) override { text_ += text; }
    void Writeline(std::string_view text) override {
        text_ += text;
        text_ += kLineEnd;
    }
    void WriteBlankLines(int count) override {
        for (int i = 0; i < count; ++i) text_ += kLineEnd;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace kivo
