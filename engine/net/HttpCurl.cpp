/*
 * Carries requests from the main thread to libcurl and results back. Get queues a request under
 * the mutex and wakes the transfer thread; run gives it an Active with an easy handle, drives the
 * active ones together and puts results where Deliver collects them. Cancelling is a shared flag
 * that the callbacks and the loop look at. Stop raises stopping_, joins the thread and only then
 * frees the multi handle.
 */
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>
#ifdef __ANDROID__
#include <unistd.h>
#endif

#include "engine/net/Certificates.h"
#include "engine/net/Http.h"
#include "engine/net/HttpParts.h"

// The HTTP client's transfers on the desktop and the phone: libcurl's multi interface on a thread of its own.
namespace drev {

// ---- the transfer thread ---------------------------------------------------------------------------------

namespace {

void GlobalInit() {
    // The set-up belongs to the whole process, so a second engine must not repeat it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One running transfer. It is held by unique_ptr because libcurl keeps pointers to it and to its
// error buffer: the address must not change when the list of active transfers grows or shrinks.
struct Active {
    std::uint64_t id = 0;
    std::string url;
    DownloadKind kind{};
    DownloadLimits limits;
    std::shared_ptr<Download::Shared> shared;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errors[CURL_ERROR_SIZE] = {};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Active*>(user);
    std::size_t n = size * count;
    // A count other than the one handed in makes libcurl end the transfer with a write error.
    if (t->shared->cancelled) return 0;
    // Counted on what arrives after decoding, so neither a missing length nor compression gets past it.
    if (n > t->limits.maxBytes - t->body.size()) {
        // With the feed limit of 262,144 bytes and 260,000 already held, a piece of 2,144 fits and
        // one of 2,145 ends here. The flag lets finish name the real cause instead of a write
        // error.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Active*>(user);
    // Non-zero aborts the transfer. libcurl also calls this while no data comes, so a silent
    // server does not delay a cancel.
    if (t->shared->cancelled) return 1;
    // Without an announced length total is 0, and the progress stays where it was.
    if (total > 0) t->shared->progress = static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
    return 0;
}

bool Configure(Active& t) {
    CURL* e = t.easy;
    // After the first refused option the rest are skipped, and run reports the download as one
    // that could not be started.
    bool ok = curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
    // Only the web's own protocols, for the request and for every redirect.
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
#ifdef __ANDROID__
    // The build's folder is the system's; a current phone keeps the certificates it updates elsewhere.
    static const std::string certificates(
        AndroidCertificateFolder([](const char* folder) { return ::access(folder, R_OK | X_OK) == 0; }));
    ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, certificates.c_str()) == CURLE_OK;
#endif
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, t.limits.maxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.limits.connectTimeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.limits.totalTimeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, t.limits.lowSpeedBytesPerSecond) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.limits.lowSpeedSeconds) == CURLE_OK;
    // An announced length above the limit is refused before the body comes; the count in OnBody does the rest.
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with several
    // threads.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // A transfer dropped while its name is being looked up lets go of the resolver's thread instead of joining
    // it: a silent name server must never hold up a quit or a scene change.
    ok = ok && curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
    // The machine itself is never reached through a proxy.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "Drevmark/1.0") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errors) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t) == CURLE_OK;
    // The progress callback is off by default; without this OnProgress would not run.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    return ok;
}

}  // namespace

DownloadHandle HttpClient::Get(std::string url, DownloadKind kind, const DownloadLimits& limits) {
    auto shared = std::make_shared<Download::Shared>();
    auto download = std::make_shared<Download>(url, kind, shared);
    std::uint64_t id = nextId_++;
    {
        std::lock_guard lock(mutex_);
        // Completed at once and not entered in waiting_, so inFlight_ does not count it. stopping_
        // is not reset, so a stopped client stays stopped.
        if (stopping_) {
            download->Complete("the game is shutting down", 0, {}, nullptr);
            return download;
        }
        // The first download starts the thread. multi_ is set before that, because run reads it
        // without taking the lock.
        if (!thread_.joinable()) {
            GlobalInit();
            multi_ = curl_multi_init();
            if (!multi_) {
                download->Complete("the HTTP client could not start", 0, {}, nullptr);
                return download;
            }
            thread_ = std::thread([this] { run(); });
        }
        requests_.push_back(std::make_unique<Request>(Request{id, std::move(url), kind, limits, shared}));
    }
    // Cuts the poll in run short, so the request need not wait out its 100 ms.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // Deliver runs on this same thread, so even a transfer that has already finished cannot be
    // looked up before its entry is here.
    waiting_.emplace_back(download, id);
    ++inFlight_;
    return download;
}

// The transfer thread stops what nobody waits for itself.
void HttpClient::pollTransfers() {}

void HttpClient::Stop() {
    {
        std::lock_guard lock(mutex_);
        // The engine's shutdown and the destructor both come here; the second call finds the work
        // done.
        if (stopping_) return;
        stopping_ = true;
    }
    if (thread_.joinable()) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        // Must come before the multi handle is freed: the thread takes its easy handles out of it
        // on the way out.
        thread_.join();
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    // No result will come for these any more; completing them ends the wait of routines that poll
    // isDone.
    for (auto& [weak, id] : waiting_)
        if (auto d = weak.lock(); d && !d->isDone()) d->Complete("the game is shutting down", 0, {}, nullptr);
    waiting_.clear();
    requests_.clear();
    results_.clear();
    inFlight_ = 0;
}

void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Active>> active;
    std::vector<Result> finished;

    auto finish = [&](Active& t, CURLcode code) {
        Result r{t.id, {}, 0, {}, nullptr};
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Asked first, since a cancel or an exceeded size also makes libcurl report an error code,
        // whose text would hide the reason.
        if (t.shared->cancelled) r.error = "cancelled";
        else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(t.limits.maxBytes) + " bytes";
        else if (code != CURLE_OK) r.error = t.errors[0] ? t.errors : curl_easy_strerror(code);
        else if (r.status < 200 || r.status > 299) r.error = "HTTP " + std::to_string(r.status);
        // Decoded on this thread to spare the frame. A picture that fails to decode turns a good
        // answer into a failed download without a body.
        if (r.error.empty() && t.kind == DownloadKind::Picture) {
            DecodedPicture p = DecodePicture(t.body);
            if (p.texture) r.texture = std::move(p.texture);
            else r.error = p.error;
        }
        if (r.error.empty()) r.body = std::move(t.body);
        finished.push_back(std::move(r));
    };
    auto drop = [&](std::size_t i) {
        // The handle leaves the multi before it is freed, and the Active goes last, as the handle
        // still points into it.
        curl_multi_remove_handle(multi, active[i]->easy);
        curl_easy_cleanup(active[i]->easy);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    };

    for (;;) {
        std::vector<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(requests_);
        }
        for (auto& req : fresh) {
            // No connection is opened, but a result is still queued so that Deliver can remove the
            // entry and lower inFlight_.
            if (req->shared->cancelled) {
                finished.push_back({req->id, "cancelled", 0, {}, nullptr});
                continue;
            }
            auto t = std::make_unique<Active>();
            t->id = req->id;
            t->url = std::move(req->url);
            t->kind = req->kind;
            t->limits = req->limits;
            t->shared = req->shared;
            t->easy = curl_easy_init();
            if (!t->easy || !Configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                if (t->easy) curl_easy_cleanup(t->easy);
                finished.push_back({t->id, "the download could not be started", 0, {}, nullptr});
                continue;
            }
            active.push_back(std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            for (std::size_t i = 0; i < active.size(); ++i) {
                if (active[i]->easy != m->easy_handle) continue;
                // The result is read from the message before drop, because removing the handle
                // invalidates the message.
                finish(*active[i], m->data.result);
                drop(i);
                break;
            }
        }
        // Downloads nobody waits for any more stop here, not at their timeout.
        for (std::size_t i = active.size(); i-- > 0;) {
            // Walking backwards keeps the indexes right: when 1 of 0, 1, 2 is dropped, the old 2
            // moves to 1 and has already been checked.
            if (!active[i]->shared->cancelled) continue;
            finished.push_back({active[i]->id, "cancelled", 0, {}, nullptr});
            drop(i);
        }
        if (!finished.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& r : finished) results_.push_back(std::move(r));
            finished.clear();
        }
        // Sleeps until a socket is ready, Get or Stop wakes it, or 100 ms pass. A cancel only sets
        // its flag, so the timeout bounds how long this sleep can hide it.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    while (!active.empty()) drop(active.size() - 1);
}

}  // namespace drev
