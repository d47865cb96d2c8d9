#include "engine/core/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace drev {

bool IsOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Control characters never belong in an address handed to another program.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return url.size() > colon + 1;
}

DesktopUrlOpener::~DesktopUrlOpener() { reap(true); }

void DesktopUrlOpener::reap(bool wait) {
    std::erase_if(children_, [wait](int pid) { return waitpid(pid, nullptr, wait ? 0 : WNOHANG) != 0; });
}

void DesktopUrlOpener::Open(const std::string& url) {
    reap(false);
    // The address is one argument of xdg-open, never text for a shell.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Write("Could not open " + url + ": xdg-open is not available");
        return;
    }
    // Reaped at a later open or on shutdown, never blocking a frame.
    children_.push_back(pid);
}

PlatformKind Application::platform() { return Engine::Current().platform(); }
const std::string& Application::identifier() { return Engine::Current().applicationId(); }
bool Application::isFocused() { return Engine::Current().focused(); }
JavaBridge& Application::javaBridge() { return Engine::Current().javaBridge(); }
Clipboard& Application::clipboard() { return Engine::Current().clipboard(); }
void Application::Quit() { Engine::Current().RequestQuit(); }


void Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Write("Refused to open \"" + std::string(url) + "\": only http, https and market addresses are opened");
        return;
    }
    Engine::Current().urlOpener().Open(std::string(url));
}

}  // namespace drev
