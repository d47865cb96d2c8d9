#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drev {

class JavaBridge;
class Clipboard;

enum class PlatformKind { Android, IPhone, Desktop, Editor };

// Where opened addresses go: the recording backend keeps them (tests, headless), the desktop backend hands
// them to xdg-open.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Starts `xdg-open URL` directly (no shell), without waiting for it.
class DesktopUrlOpener final : public UrlOpener {
public:
    ~DesktopUrlOpener() override;
    void Open(const std::string& url) override;

private:
    void reap(bool wait);
    std::vector<int> children_;  // spawned xdg-open processes not yet reaped
};

// True for the schemes the game may hand to the platform, http, https and the store's market scheme, in
// well-formed UTF-8 holding no control or format character of Unicode.
bool IsOpenableUrl(std::string_view url);

// The running engine's platform: what it is, where opened addresses go, the bridge and the clipboard (all three
// owned by the engine), the focus and whether the game asked to end.
struct ApplicationState {
    PlatformKind platform = PlatformKind::Desktop;
    std::string identifier;
    UrlOpener* urlOpener = nullptr;
    JavaBridge* javaBridge = nullptr;
    Clipboard* clipboard = nullptr;
    bool focused = false;
    bool quitRequested = false;
};

ApplicationState& CurrentApplication();

// The platform the game runs on.
class Application {
public:
    static PlatformKind platform();
    static const std::string& identifier();
    // Opens an address with the platform; anything but http, https and market is refused with a log line.
    static void OpenURL(std::string_view url);
    // Asks the game to end at the end of this frame (the store is flushed).
    static void Quit();
    static bool isFocused();
    // The bridge to the platform's Java classes, and the system clipboard.
    static JavaBridge& javaBridge();
    static Clipboard& clipboard();
};

}  // namespace drev
