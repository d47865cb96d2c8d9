#include "engine/core/Platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Current.h"
#include "engine/core/Log.h"

extern char** environ;

namespace drev {

namespace {

// Unicode's format characters (general category Cf, as of Unicode 15.1): invisible, and some turn the text
// around them (U+202E makes ".../\u202Egpj.exe" read as an address ending in "exe.jpg").
constexpr std::pair<char32_t, char32_t> kFormatCharacters[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},
    {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Control characters (Cc: C0, DEL and C1) and format characters.
bool IsControlOrFormat(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return true;
    for (auto [first, last] : kFormatCharacters)
        if (c >= first && c <= last) return true;
    return false;
}

// The code point of the well-formed UTF-8 sequence at s[i], moving i past it; none for a stray or missing
// continuation byte, an overlong form, a surrogate or a value beyond U+10FFFF.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length;
    char32_t c;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (s.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i += length;
    return c;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Control and format characters never belong in an address handed to another program: they hide or
    // reorder what the player would read. Nor do bytes that are no UTF-8, which each reader decodes its own way.
    for (std::size_t i = 0; i < url.size();) {
        std::optional<char32_t> c = NextCodePoint(url, i);
        if (!c || IsControlOrFormat(*c)) return false;
    }
    return url.size() > colon + 1;
}

DesktopUrlOpener::~DesktopUrlOpener() { reap(true); }

void DesktopUrlOpener::reap(bool wait) {
    std::erase_if(children_, [wait](int pid) { return waitpid(pid, nullptr, wait ? 0 : WNOHANG) != 0; });
}

namespace {

// The first executable file `name` in a folder of PATH, as execvp looks for it.
std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/bin:/usr/bin";
    for (;;) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        dirs.remove_prefix(colon + 1);
    }
}

// Starts a program found on PATH with `argv` and does not wait for it: its process, or nothing when it could not
// start. With fork and execve, the same on every C library (the phone's has posix_spawn only from API 28). The
// program is looked for before the fork: the child of a process with threads may only call what is safe after a
// fork, up to the exec. A failed exec reports its error through a pipe that a successful one closes.
std::optional<pid_t> Spawn(const char* const argv[]) {
    const auto program = FindProgram(argv[0]);
    if (!program) return std::nullopt;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        execve(program->c_str(), const_cast<char* const*>(argv), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return std::nullopt;
    }
    int error = 0;
    ssize_t got = 0;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return pid;
}

}  // namespace

void DesktopUrlOpener::Open(const std::string& url) {
    reap(false);
    // The address is one argument of xdg-open, never text for a shell.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const auto pid = Spawn(argv);
    if (!pid) {
        Log::Write("Could not open " + url + ": xdg-open is not available");
        return;
    }
    // Reaped at a later open or on shutdown, never blocking a frame.
    children_.push_back(*pid);
}

ApplicationState& CurrentApplication() { return CurrentSlot<ApplicationState>::Get(); }

PlatformKind Application::platform() { return CurrentApplication().platform; }
const std::string& Application::identifier() { return CurrentApplication().identifier; }
bool Application::isFocused() { return CurrentApplication().focused; }
JavaBridge& Application::javaBridge() { return *CurrentApplication().javaBridge; }
Clipboard& Application::clipboard() { return *CurrentApplication().clipboard; }
void Application::Quit() { CurrentApplication().quitRequested = true; }

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Write("Refused to open \"" + std::string(url) + "\": only http, https and market addresses are opened");
        return;
    }
    CurrentApplication().urlOpener->Open(std::string(url));
}

}  // namespace drev
