#pragma once

#include <string>
#include <vector>

namespace drev {

// The system clipboard. The desktop window backs it with the real one; tests and headless runs record.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

class RecordingClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::string GetText() const override { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;  // every text put there, in order
};

}  // namespace drev
