// The promotion feed's steps: the driver's own feed server on loopback, and what the promotions show.
#ifndef __EMSCRIPTEN__
#include <httplib.h>
#endif

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/driver/Domains.h"
#ifndef __EMSCRIPTEN__
#include "app/driver/RefusingPort.h"
#endif
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "engine/core/Log.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/PromoBanner.h"

namespace drev::driver {

namespace {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// In the browser the driver serves nothing (a page opens no port): a scenario there reads a feed from an
// address of its own (`feed url`), which the page's server may serve.
class FeedState {
public:
    // The hook captures this object's address and acts only on scenes loaded after it is
    // registered. A scene already up keeps the feed it has until the next load. The class offers
    // the same calls as its counterpart with a server, so the steps below compile unchanged for
    // the browser.
    explicit FeedState(Session& session) {
        session.OnSceneLoaded([this](Engine& engine) {
            if (address_) game::PromoFeed::UseFeed(engine.world(), *address_);
        });
    }
    std::optional<std::string> Serve(const fs::path&, const std::string&) { return kNoServer; }
    std::optional<std::string> Fail() { return kNoServer; }
    void Use(std::string address) { address_ = std::move(address); }
    // Nothing is served here, so `expect feed requests 0` holds and any other number fails.
    int requests() const { return 0; }

private:
    // Worded as a thing that is needed, since UseOfflineFeed puts "needs " before it.
    static constexpr const char* kNoServer = "the driver's own feed server, which a browser page cannot open";
    std::optional<std::string> address_;
};

#else
// The search resumes after the inserted text, so a replacement that contains `what` is not
// expanded again and cannot loop for ever. With "{app}" replaced by "x", "a{app}b{app}" becomes
// "axb{app}", the search goes on from index 2, and the result is "axbx".
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Read as binary so that images come through byte for byte. Empty means the file could not be
// opened; an empty file gives an empty string instead.
std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goes by the extension alone, and the comparison is case-sensitive: "a.PNG" is sent as plain
// bytes.
const char* ContentType(const fs::path& p) {
    auto ext = p.extension().string();
    if (ext == ".xml") return "text/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// The feed address the promotions of every scene loaded from now on use, and the server behind it.
class FeedState {
public:
    explicit FeedState(Session& session) {
        session.OnSceneLoaded([this](Engine& engine) { Apply(engine); });
    }
    // Stopping the server makes the listening call return, so the join can finish. Both must come
    // before the members are destroyed, because Answer still reads them on the server's threads.
    ~FeedState() {
        if (server_) {
            server_->stop();
            thread_.join();
        }
    }
    // The scene hook and the server's handler both hold `this`, so a copy would not be the object
    // they reach.
    FeedState(const FeedState&) = delete;

    // Serves `file` as the feed, with the files beside it at the same base address.
    std::optional<std::string> Serve(const fs::path& file, const std::string& appId) {
        // Read before anything changes: a file that cannot be opened leaves the previous feed and
        // address in place. Here and in Fail, an empty result is success and a string names what
        // was lacking.
        auto text = ReadFile(file);
        if (!text) return "a readable feed file " + file.string();
        if (!Start()) return "a loopback port for the feed server";
        {
            // An earlier `feed serve` may have left the server answering, so folder, name and text
            // change together under the lock.
            std::lock_guard lock(mutex_);
            folder_ = file.parent_path();
            feedName_ = file.filename().string();
            feed_ = Replace(Replace(*text, "{server}", base()), "{app}", appId);
        }
        // No lock is needed for the address, as the request handler does not read it.
        address_ = base() + "/" + feedName_;
        return std::nullopt;
    }

    // A loopback port that refuses connections.
    std::optional<std::string> Fail() {
        if (!refusing_.bound()) return "a loopback port to refuse connections on";
        address_ = refusing_.base() + "/Int_Qorv_Google.xml";
        return std::nullopt;
    }

    void Use(std::string address) { address_ = std::move(address); }
    int requests() const { return requests_; }

private:
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    bool Start() {
        // A second `feed serve` keeps the running server, its port and its request count; only the
        // content changes.
        if (server_) return true;
        server_ = std::make_unique<httplib::Server>();
        server_->Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        // Binding comes before the thread starts, so the port is known by the time Serve builds
        // addresses from it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            // Without a server the destructor skips the join, which would throw on a thread that
            // was never started, and a later call can try again.
            server_.reset();
            return false;
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        return true;
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        // The path after its first slash. The pattern takes further slashes too, so "/a/b" arrives
        // as "a/b" and gets a 404 below.
        std::string name = req.matches[1];
        std::lock_guard lock(mutex_);
        // Counts images and requests answered with 404 as well as the feed itself. It is atomic
        // because requests() reads it without the lock.
        ++requests_;
        // Compared first, so the feed goes out with its placeholders filled in, not as the raw
        // file on disk.
        if (name == feedName_) {
            res.set_content(feed_, "text/xml");
            return;
        }
        // Only plain file names beside the feed, never a path out of its folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..") {
            res.status = 404;
            return;
        }
        auto bytes = ReadFile(folder_ / name);
        if (!bytes || !fs::is_regular_file(folder_ / name)) {
            res.status = 404;
            return;
        }
        res.set_content(*bytes, ContentType(name));
    }

    void Apply(Engine& engine) {
        if (address_) game::PromoFeed::UseFeed(engine.world(), *address_);
    }

    std::optional<std::string> address_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    RefusingPort refusing_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;  // what the server's threads read
    fs::path folder_;
    std::string feedName_;
    std::string feed_;
};
#endif

// The first active promotion of a kind, what it shows, or why nothing.
struct Shown {
    bool visible = false;
    std::string text;
};

std::optional<Shown> Look(Engine& engine, const std::string& kind, std::string& missing) {
    const TypeInfo& type = kind == "interstitial" ? TypeOf<game::CrossPromo>()
                           : kind == "banner"     ? TypeOf<game::PromoBanner>()
                                                  : TypeOf<game::PromoIcon>();
    Component* c = engine.world().FirstOfType(type, true);
    if (!c) {
        missing = "no active " + type.name;
        return std::nullopt;
    }
    GameObject& o = c->object();
    Shown s;
    // A faded-out promotion counts as hidden even while its object is active.
    s.visible = o.activeInHierarchy() && ui::EffectiveAlpha(o) > 0;
    Ref<Text> text;
    if (auto* cross = dynamic_cast<game::CrossPromo*>(c)) {
        auto canvas = ui::CanvasOf(o);
        // An interstitial can also be hidden by disabling its canvas; having no canvas does not
        // count against it.
        s.visible = s.visible && (!canvas || canvas->enabled());
        text = cross->txtTitle;
    } else if (auto* banner = dynamic_cast<game::PromoBanner*>(c)) {
        text = banner->bannerText;
    } else {
        // The cast relies on the choice of type above, where whatever is neither interstitial nor
        // banner is looked up as an icon.
        text = static_cast<game::PromoIcon*>(c)->gameName;
    }
    if (text) s.text = text->text;
    return s;
}

void CheckKind(const std::string& kind) {
    if (kind != "interstitial" && kind != "banner" && kind != "icon")
        throw std::invalid_argument("unknown promotion \"" + kind + "\": interstitial, banner or icon");
}

}  // namespace

void UseOfflineFeed(Session& session) {
    // A failure is only logged and the run goes on. Callers do this before Launch, so that the
    // first scene gets the address too.
    if (auto why = session.Feature<FeedState>().Fail())
        Log::Write("The offline feed could not be set up: needs " + *why);
}

void AddFeedSteps(Vocabulary& v) {
    v.steps.push_back({
        "feed",
        [](const std::vector<std::string>& w) {
            if (w.empty()) throw std::invalid_argument("expected `feed serve FILE`, `feed fail` or `feed url ADDRESS`");
            if (w[0] == "serve" || w[0] == "url") {
                if (w.size() != 2)
                    throw std::invalid_argument("expected `feed " + w[0] + (w[0] == "serve" ? " FILE`" : " ADDRESS`"));
            } else if (w[0] == "fail") {
                if (w.size() != 1) throw std::invalid_argument("expected `feed fail`");
            } else {
                throw std::invalid_argument("expected `feed serve FILE`, `feed fail` or `feed url ADDRESS`");
            }
        },
        [](Session& s, const std::vector<std::string>& w) -> std::optional<std::string> {
            auto& feed = s.Feature<FeedState>();
            if (w[0] == "fail") return feed.Fail();
            if (w[0] == "url") {
                feed.Use(w[1]);
                return std::nullopt;
            }
            fs::path file = w[1];
            // A relative file is taken from the script's folder, not the working directory:
            // "promo.xml" in "tests/a.txt" means "tests/promo.xml".
            if (file.is_relative() && s.options().script) file = fs::path(*s.options().script).parent_path() / file;
            return feed.Serve(file, s.engine().applicationId());
        },
    });
    v.expectations.push_back({
        "promo",
        [](const std::vector<std::string>& w) {
            bool shows = w.size() == 3 && w[1] == "shows";
            bool hidden = w.size() == 2 && w[1] == "hidden";
            if (!shows && !hidden)
                throw std::invalid_argument("expected `promo KIND shows TEXT` or `promo KIND hidden`");
            // Checked after the form, which guarantees that the first word exists.
            CheckKind(w[0]);
        },
        [](Session& s, const std::vector<std::string>& w) -> std::optional<std::string> {
            std::string missing;
            auto shown = Look(s.engine(), w[0], missing);
            // A promotion that is not there fails both forms, `hidden` included.
            if (!shown) return missing;
            std::string got = shown->visible ? "shows \"" + shown->text + "\"" : "hidden";
            if (w[1] == "hidden") return shown->visible ? std::optional(got) : std::nullopt;
            // An empty result means the expectation holds; otherwise the string tells what was
            // found. The text must match exactly, and a hidden promotion fails even when its text
            // is right.
            return shown->visible && shown->text == w[2] ? std::nullopt : std::optional(got);
        },
    });
    v.expectations.push_back({
        "feed",
        [](const std::vector<std::string>& w) {
            if (w.size() == 1 && w[0] == "settled") return;
            if (w.size() != 2 || w[0] != "requests")
                throw std::invalid_argument("expected `feed requests N` or `feed settled`");
            if (!words::Count(w[1])) throw std::invalid_argument("bad number of requests \"" + w[1] + "\"");
        },
        [](Session& s, const std::vector<std::string>& w) -> std::optional<std::string> {
            if (w[0] == "settled") {
                std::size_t n = s.engine().http().inFlight();
                if (n == 0) return std::nullopt;
                return std::to_string(n) + (n == 1 ? " download" : " downloads") + " in flight";
            }
            int got = s.Feature<FeedState>().requests();
            // The number was checked on reading, so it is used untested here. The match is exact:
            // three requests do not satisfy `feed requests 2`.
            return got == *words::Count(w[1]) ? std::nullopt : std::optional(std::to_string(got));
        },
    });
}

}  // namespace drev::driver
