#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Http.h"
#include "engine/net/HttpParts.h"

// The HTTP client's transfers in the browser: its own fetch (no threads there), completed on the main thread,
// under the same limits where the browser lets them be kept. The browser follows redirects itself, only to the
// web's own protocols; it has no connection or low-speed timeout apart from the whole transfer's.
namespace drev {

namespace {

struct Transfer {
    HttpClient* client = nullptr;  // cleared when the client drops the transfer
    std::uint64_t id = 0;
    DownloadKind kind{};
    DownloadLimits limits;
    std::shared_ptr<Download::Shared> shared;
    emscripten_fetch_t* fetch = nullptr;
    bool tooLarge = false;
    bool closing = false;   // closed from this side: that close frees the fetch
    bool finished = false;  // reported: a close may report the same transfer again
};

bool WebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

}  // namespace

// The browser's callbacks reach the client through these: they run on the main thread, between frames.
struct HttpClient::FetchEvents {
    static void Succeeded(emscripten_fetch_t* f) { Finish(f, true); }
    static void Failed(emscripten_fetch_t* f) { Finish(f, false); }
    static void Progressed(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        const auto received = static_cast<std::size_t>(f->dataOffset + f->numBytes);
        // An announced or a received length above the limit ends the transfer at the next delivery.
        if (received > t->limits.maxBytes || static_cast<std::size_t>(f->totalBytes) > t->limits.maxBytes)
            t->tooLarge = true;
        if (f->totalBytes > 0)
            t->shared->progress = static_cast<float>(static_cast<double>(received) /
                                                     static_cast<double>(f->totalBytes));
    }
    static void Finish(emscripten_fetch_t* f, bool succeeded) {
        auto* t = static_cast<Transfer*>(f->userData);
        if (t->finished) return;
        t->finished = true;
        if (t->client) {
            t->client->results_.push_back(ResultOf(*t, *f, succeeded));
            t->client->forget(t);
        }
        const bool closing = t->closing;
        delete t;
        if (!closing) emscripten_fetch_close(f);
    }
    static HttpClient::Result ResultOf(const Transfer& t, const emscripten_fetch_t& f, bool succeeded) {
        HttpClient::Result r{t.id, {}, f.status, {}, nullptr};
        if (t.shared->cancelled) r.error = "cancelled";
        else if (t.tooLarge || f.numBytes > t.limits.maxBytes)
            r.error = "the answer is larger than " + std::to_string(t.limits.maxBytes) + " bytes";
        else if (!succeeded && f.status == 0) r.error = "the browser could not fetch it";
        else if (f.status < 200 || f.status > 299) r.error = "HTTP " + std::to_string(f.status);
        if (r.error.empty() && t.kind == DownloadKind::Picture) {
            DecodedPicture p = DecodePicture(std::string_view(f.data, static_cast<std::size_t>(f.numBytes)));
            if (p.texture) r.texture = std::move(p.texture);
            else r.error = p.error;
        }
        if (r.error.empty()) r.body.assign(f.data, static_cast<std::size_t>(f.numBytes));
        return r;
    }
};

DownloadHandle HttpClient::Get(std::string url, DownloadKind kind, const DownloadLimits& limits) {
    auto shared = std::make_shared<Download::Shared>();
    auto download = std::make_shared<Download>(url, kind, shared);
    if (stopping_) {
        download->Complete("the game is shutting down", 0, {}, nullptr);
        return download;
    }
    if (!WebAddress(url)) {
        download->Complete("only http and https addresses are fetched", 0, {}, nullptr);
        return download;
    }
    auto* t = new Transfer{this, nextId_++, kind, limits, shared};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs);
    attr.userData = t;
    attr.onsuccess = FetchEvents::Succeeded;
    attr.onerror = FetchEvents::Failed;
    attr.onprogress = FetchEvents::Progressed;
    waiting_.emplace_back(download, t->id);
    ++inFlight_;
    active_.push_back(t);
    t->fetch = emscripten_fetch(&attr, url.c_str());
    return download;
}

void HttpClient::forget(void* transfer) { std::erase(active_, transfer); }

void HttpClient::pollTransfers() {
    // Downloads nobody waits for any more, and answers past the limit, stop here rather than at their end.
    for (void* p : std::vector<void*>(active_)) {
        auto* t = static_cast<Transfer*>(p);
        if (!t->shared->cancelled && !t->tooLarge) continue;
        t->closing = true;
        emscripten_fetch_close(t->fetch);  // reports it through Failed, which lets go of it
    }
}

void HttpClient::Stop() {
    if (stopping_) return;
    stopping_ = true;
    for (void* p : std::vector<void*>(active_)) {
        auto* t = static_cast<Transfer*>(p);
        t->client = nullptr;
        t->closing = true;
        emscripten_fetch_close(t->fetch);
    }
    active_.clear();
    for (auto& [weak, id] : waiting_)
        if (auto d = weak.lock(); d && !d->isDone()) d->Complete("the game is shutting down", 0, {}, nullptr);
    waiting_.clear();
    results_.clear();
    inFlight_ = 0;
}

}  // namespace drev
