// The game never waits for a name server. This program's own getaddrinfo stands in front of the C library's:
// names under ".unanswered.test" are held, as a dead name server holds them, until the test lets them go or
// kHold passes; every other name is resolved by the C library. libcurl's resolver thread calls it, so a
// transfer to such a name sits exactly where it would on a player's machine with a silent name server.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/loop/Engine.h"
#include "engine/net/Http.h"
#include "tests/support/LoopbackServer.h"

namespace {

constexpr auto kHold = std::chrono::seconds(10);

struct SilentNameServer {
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;           // lookups waiting for an answer now
    int asked = 0;          // lookups held since the start
    bool released = false;  // every lookup held from now on fails at once
};

SilentNameServer& Silent() {
    static SilentNameServer s;
    return s;
}

bool Unanswered(const char* name) {
    constexpr std::string_view kSuffix = ".unanswered.test";
    std::string_view n = name ? name : "";
    return n.size() > kSuffix.size() && n.substr(n.size() - kSuffix.size()) == kSuffix;
}

}  // namespace

extern "C" int getaddrinfo(const char* name, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    if (Unanswered(name)) {
        SilentNameServer& s = Silent();
        std::unique_lock lock(s.mutex);
        ++s.held;
        ++s.asked;
        s.changed.notify_all();
        s.changed.wait_for(lock, kHold, [&] { return s.released; });
        --s.held;
        s.changed.notify_all();
        return EAI_AGAIN;
    }
    using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(name, service, hints, result) : EAI_FAIL;
}

namespace drev {
namespace {

using Clock = std::chrono::steady_clock;

class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard lock(Silent().mutex);
        Silent().released = false;
        Silent().asked = 0;
    }
    // Lets every held lookup go, and waits for them to return, so that no test leaves one behind.
    void TearDown() override {
        SilentNameServer& s = Silent();
        std::unique_lock lock(s.mutex);
        s.released = true;
        s.changed.notify_all();
        s.changed.wait_for(lock, kHold, [&] { return s.held == 0; });
    }
    // Until the transfer thread's resolver sits in a held lookup.
    static bool LookupHeld() {
        SilentNameServer& s = Silent();
        std::unique_lock lock(s.mutex);
        return s.changed.wait_for(lock, std::chrono::seconds(10), [&] { return s.held > 0; });
    }
    static DownloadLimits Patient() {
        DownloadLimits l;
        l.connectTimeoutMs = 600'000;
        l.totalTimeoutMs = 600'000;
        l.lowSpeedSeconds = 600;
        return l;
    }

    testing::LoopbackServer server{[](const std::string&) { return testing::LoopbackServer::Ok("<games/>"); }};
};

// Quitting with a feed whose name server never answers: the engine ends well within a second, not when the
// name server gives up.
TEST_F(ResolverTest, QuittingDoesNotWaitForAName) {
    auto engine = std::make_unique<Engine>(EngineOptions{});
    engine->Boot();
    auto d = engine->http().Get("http://feed.unanswered.test/feed.xml", DownloadKind::Text, Patient());
    ASSERT_TRUE(LookupHeld());

    const auto start = Clock::now();
    engine.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(d->isDone());
    EXPECT_FALSE(d->ok());
}

// Leaving a screen drops its downloads: one held by the name server is let go at once, and the next screen's
// download arrives meanwhile instead of queueing behind the lookup.
TEST_F(ResolverTest, ADroppedDownloadLetsGoOfItsNameAtOnce) {
    HttpClient client;
    auto held = client.Get("http://banner.unanswered.test/feed.xml", DownloadKind::Text, Patient());
    ASSERT_TRUE(LookupHeld());
    held.reset();

    const auto start = Clock::now();
    auto next = client.Get(server.base() + "/feed.xml", DownloadKind::Text, Patient());
    while (!next->isDone() && Clock::now() - start < kHold + std::chrono::seconds(5)) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(next->ok()) << next->error();
    EXPECT_EQ(client.inFlight(), 0u) << "the dropped one has stopped too";

    const auto stop = Clock::now();
    client.Stop();
    EXPECT_LT(Clock::now() - stop, std::chrono::seconds(1));
}

}  // namespace
}  // namespace drev
