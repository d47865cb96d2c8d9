/*
 * Runs the HTTP client against a loopback server that answers each path with a fixed raw reply,
 * and checks what the download handle then reports. Most tests call Get, then pump Deliver until
 * the handle is done, and read its text, texture, error and progress. The tests near the end run a
 * whole Engine instead, where Frame does the pumping and a routine can wait on a download.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"
#include "engine/net/Http.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"

namespace drev {
namespace {

using testing::LoopbackServer;
using Reply = LoopbackServer::Reply;

// Packs data as one gzip stream in a single deflate call. The window bits of 16 + 15 ask zlib for
// a gzip wrapper instead of its own, around the largest window, so the result matches a
// Content-Encoding of gzip.
std::string Gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    // The bound covers the worst case for this stream, so Z_FINISH needs no second call with more
    // room; the string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The server's routes: a path to its raw answer.
LoopbackServer::Handler Routes(std::map<std::string, Reply> routes) {
    // The closure owns the map, so the handler stays usable after the constructor that built it
    // returns. A path with no entry gets a 404, which is what the tests for /missing and
    // /missing.png rely on.
    return [routes = std::move(routes)](const std::string& path) {
        auto it = routes.find(path);
        return it == routes.end() ? LoopbackServer::Status(404) : it->second;
    };
}

// Delivers until the download is done; the deadline only stops a broken client from hanging the suite.
void WaitDone(HttpClient& client, const DownloadHandle& d) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!d->isDone() && std::chrono::steady_clock::now() < deadline) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal failure here ends only this helper, and the calling test carries on with its own
    // checks.
    ASSERT_TRUE(d->isDone()) << d->url();
}

// Limits tight enough for the bad routes to fail fast: the 5000-byte bodies exceed the 1000
// allowed, and /stall is cut off after at most 1.5 seconds instead of the 30 the server holds it.
DownloadLimits Quick() {
    DownloadLimits l;
    l.maxBytes = 1000;
    l.totalTimeoutMs = 1500;
    l.lowSpeedSeconds = 1;
    l.lowSpeedBytesPerSecond = 1;
    return l;
}

class HttpTest : public ::testing::Test {
protected:
    // The redirects form one chain, /r0 to /r1 to /r2 to /r3 to /feed.xml, so starting at /r1
    // takes three hops, which must work, and starting at /r0 takes four, which must fail. The gzip
    // bomb announces its packed length, far below the 1000-byte limit, so only counting the 100000
    // unpacked bytes can stop it.
    HttpTest()
        : server(Routes({
              {"/feed.xml", LoopbackServer::Ok("<games/>", "text/xml")},
              {"/boom", LoopbackServer::Status(500)},
              {"/nowhere", LoopbackServer::Status(302)},  // a redirect with no target
              {"/to-ftp", LoopbackServer::Redirect("ftp://127.0.0.1/x")},
              {"/to-file", LoopbackServer::Redirect("file:///etc/passwd")},
              {"/r1", LoopbackServer::Redirect("/r2")},
              {"/r2", LoopbackServer::Redirect("/r3")},
              {"/r3", LoopbackServer::Redirect("/feed.xml")},
              {"/r0", LoopbackServer::Redirect("/r1")},
              {"/short", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n<games>", 0}},
              {"/bad-chunk",
               {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n5\r\n<game\r\nzz\r\n", 0}},
              {"/unannounced", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'), 0}},
              {"/announced", {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n", 0}},
              {"/gzip-bomb",
               {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\nContent-Length: " +
                    std::to_string(Gzip(std::string(100000, 'a')).size()) + "\r\n\r\n" + Gzip(std::string(100000, 'a')),
                0}},
              {"/gzip-small",
               {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\nContent-Length: " +
                    std::to_string(Gzip("<games/>").size()) + "\r\n\r\n" + Gzip("<games/>"),
                0}},
              {"/stall", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<ga", 30}},
              {"/pic.png", LoopbackServer::Ok(testing::Png(8, 4), "image/png")},
              {"/pic.jpg", LoopbackServer::Ok(testing::Jpeg(16, 16), "image/jpeg")},
              {"/truncated.png", LoopbackServer::Ok(testing::Png(64, 64).substr(0, 80), "image/png")},
              {"/garbage.png", LoopbackServer::Ok("GIF89a not a png at all", "image/png")},
          })) {}

    HttpClient client;
    LoopbackServer server;
    testing::RefusingPort refusing;
};

// The same body comes by three ways: directly, through three redirects, and gzipped. The status
// must be that of the last reply, 200 and not 302, and the text must already be unpacked.
TEST_F(HttpTest, ATextArrivesWholeWithProgressOne) {
    for (const char* path : {"/feed.xml", "/r1", "/gzip-small"}) {
        auto d = client.Get(server.base() + path, DownloadKind::Text, Quick());
        WaitDone(client, d);
        EXPECT_TRUE(d->ok()) << path << ": " << d->error();
        EXPECT_EQ(d->text(), "<games/>") << path;
        EXPECT_EQ(d->progress(), 1.0f) << path;
        EXPECT_EQ(d->status(), 200) << path;
    }
}

// Every way a transfer can go wrong ends in an error text, no body and a progress below 1.
TEST_F(HttpTest, AFailedTransferHandsNoBodyOn) {
    struct Case {
        std::string url;
        const char* why;
    };
    const Case cases[] = {
        {server.base() + "/missing", "404"},
        {server.base() + "/boom", "500"},
        {refusing.base() + "/feed.xml", "connection refused"},
        {server.base() + "/nowhere", "a redirect with no target"},
        {server.base() + "/to-ftp", "a redirect to ftp"},
        {server.base() + "/to-file", "a redirect to a file"},
        {server.base() + "/r0", "four redirects"},
        {server.base() + "/short", "a body shorter than announced"},
        {server.base() + "/bad-chunk", "a bad chunk"},
        {server.base() + "/unannounced", "a body without a length above the limit"},
        {server.base() + "/announced", "an announced length above the limit"},
        {server.base() + "/gzip-bomb", "a compressed body that unpacks above the limit"},
        {server.base() + "/stall", "a server that stalls"},
        {"ftp://127.0.0.1/feed.xml", "an ftp address"},
        {"file:///etc/passwd", "a file address"},
        {"not an address", "no address at all"},
    };
    for (const Case& c : cases) {
        auto d = client.Get(c.url, DownloadKind::Text, Quick());
        WaitDone(client, d);
        EXPECT_FALSE(d->ok()) << c.why;
        EXPECT_FALSE(d->error().empty()) << c.why;
        // Some of these replies deliver part of a body before they fail, /short its "<games>" and
        // /stall its "<ga", and even that part must not show up in the text.
        EXPECT_TRUE(d->text().empty()) << c.why << ": " << d->text();
        EXPECT_LT(d->progress(), 1.0f) << c.why;
    }
}

// Both good pictures are in flight together on one client. The PNG is 8 by 4 so that swapped sides
// would show.
TEST_F(HttpTest, PicturesAreDecodedOrRefused) {
    auto png = client.Get(server.base() + "/pic.png", DownloadKind::Picture, DownloadLimits::Picture());
    auto jpg = client.Get(server.base() + "/pic.jpg", DownloadKind::Picture, DownloadLimits::Picture());
    WaitDone(client, png);
    WaitDone(client, jpg);
    ASSERT_TRUE(png->ok()) << png->error();
    ASSERT_TRUE(png->texture());
    EXPECT_EQ(png->texture()->width, 8);
    EXPECT_EQ(png->texture()->height, 4);
    ASSERT_TRUE(jpg->ok()) << jpg->error();
    EXPECT_EQ(jpg->texture()->width, 16);

    // The first two arrive complete with status 200 and fail only in decoding, one cut to 80 bytes
    // and one not a PNG despite its content type. The third is a plain 404. All must end alike,
    // without a texture and with progress below 1.
    for (const char* path : {"/truncated.png", "/garbage.png", "/missing.png"}) {
        auto d = client.Get(server.base() + path, DownloadKind::Picture, DownloadLimits::Picture());
        WaitDone(client, d);
        EXPECT_FALSE(d->ok()) << path;
        EXPECT_FALSE(d->texture()) << path;
        EXPECT_LT(d->progress(), 1.0f) << path;
    }
}

TEST_F(HttpTest, ACancelledDownloadIsDoneAtOnceAndNeverDelivered) {
    auto d = client.Get(server.base() + "/stall", DownloadKind::Text, DownloadLimits::Feed());
    // Cancel settles the handle by itself: it is done, with its error set, before any Deliver has
    // run.
    d->Cancel();
    EXPECT_TRUE(d->isDone());
    EXPECT_EQ(d->error(), "cancelled");
    // The transfer stops soon after, not at its timeout.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The 20-second deadline is shorter than the server's 30-second hold, so the count can reach
    // zero in time only if the client drops the transfer itself.
    while (client.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client.inFlight(), 0u);
    // The deliveries made in between must not have replaced the error with one from the aborted
    // transfer.
    EXPECT_EQ(d->error(), "cancelled");
}

// A behaviour that waits for a download in a routine.
class Fetcher : public Behaviour {
public:
    static constexpr const char* kTypeName = "Fetcher";
    std::string url;
    std::string got;
    std::uint64_t resumedInFrame = 0;
    bool resumed = false;
    // Runs up to co_await as soon as it is started and finishes in a later frame. The handle is a
    // local of the coroutine, so it stays held for the whole wait.
    Routine Fetch() {
        auto d = Http::GetText(url);
        co_await WaitForDownload{d};
        got = d->ok() ? d->text() : "error: " + d->error();
        resumedInFrame = Engine::Current().frameCount();
        resumed = true;
    }
};

TEST_F(HttpTest, ARoutineWaitsForItsDownloadBetweenFrames) {
    EngineOptions o;
    Engine engine(std::move(o));
    engine.Boot();
    auto obj = GameObject::Create("Fetcher");
    auto f = obj->AddComponent<Fetcher>();
    f->url = server.base() + "/feed.xml";
    f->StartCoroutine(f->Fetch());
    // No frame has run yet, so the request must have been made inside StartCoroutine.
    EXPECT_TRUE(engine.downloadsInFlight());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!f->resumed && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(f->resumed);
    EXPECT_EQ(f->got, "<games/>");
    // The loop stops right after the frame that set resumed, so equal counts show that the routine
    // resumed within that frame.
    EXPECT_EQ(f->resumedInFrame, engine.frameCount());
    EXPECT_FALSE(engine.downloadsInFlight());
}

// The engine ends with a transfer in flight that the server would hold for half a minute: it drops it.
TEST_F(HttpTest, ShutdownDropsATransferInFlight) {
    auto engine = std::make_unique<Engine>(EngineOptions{});
    engine->Boot();
    auto obj = GameObject::Create("Fetcher");
    auto f = obj->AddComponent<Fetcher>();
    // With ten minutes for each limit set here, no timeout can be what ends the transfer.
    DownloadLimits patient;
    patient.totalTimeoutMs = 600'000;
    patient.lowSpeedSeconds = 600;
    auto d = engine->http().Get(server.base() + "/stall", DownloadKind::Text, patient);
    for (int i = 0; i < 5; ++i) engine->Frame(1.0 / 60);
    EXPECT_TRUE(engine->downloadsInFlight());
    // The test still holds d, so the handle has to outlive the engine and its client, and must
    // read as done but failed.
    engine.reset();
    EXPECT_TRUE(d->isDone());
    EXPECT_FALSE(d->ok());
}

}  // namespace
}  // namespace drev
