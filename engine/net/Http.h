#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/Picture.h"
#include "engine/ui/Texture.h"

namespace drev {

// What a download may take from the network. Sizes count the bytes received after any content decoding.
struct DownloadLimits {
    std::size_t maxBytes = 256u << 10;
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is abandoned.
    long lowSpeedBytesPerSecond = 16;
    long lowSpeedSeconds = 10;
    long maxRedirects = 3;

    static DownloadLimits Feed() { return {}; }
    static DownloadLimits Picture() {
        DownloadLimits l;
        l.maxBytes = 4u << 20;
        return l;
    }
};

enum class DownloadKind { Text, Picture };

// One HTTP GET, run off the main thread and completed on it, between frames (step 6 of the frame). Everything
// here is read on the main thread. A download that failed in any way has an error text, no body, no picture,
// and a progress below 1.
class Download : public std::enable_shared_from_this<Download> {
public:
    struct Shared;  // what the transfer thread writes while the download runs
    Download(std::string url, DownloadKind kind, std::shared_ptr<Shared> shared);
    ~Download();
    Download(const Download&) = delete;

    const std::string& url() const { return url_; }
    DownloadKind kind() const { return kind_; }
    bool isDone() const { return done_; }
    // Empty while running and after a success.
    const std::string& error() const { return error_; }
    bool ok() const { return done_ && error_.empty(); }
    // 0..1; exactly 1 only once the whole body (and, for a picture, its decoding) succeeded.
    float progress() const;
    // The answer's status (0 before an answer came).
    long status() const { return status_; }
    const std::string& text() const { return body_; }
    // The decoded picture of a picture download that succeeded.
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    // Drops the transfer: it is done at once with the error "cancelled" and delivers nothing later.
    void Cancel();

private:
    friend class HttpClient;
    void Complete(std::string error, long status, std::string body, std::shared_ptr<const Texture> texture);

    std::string url_;
    DownloadKind kind_;
    std::shared_ptr<Shared> shared_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::shared_ptr<const Texture> texture_;
};

using DownloadHandle = std::shared_ptr<Download>;

// co_await WaitForDownload{handle}: resumes in the routine step of the frame in which the download finished.
// It holds no ownership (the routine keeps its handle), so the awaiter stays trivially destructible: GCC 12
// destroys some temporaries of a co_await expression twice.
struct WaitForDownload {
    explicit WaitForDownload(const DownloadHandle& d) : download(d.get()) {}
    const Download* download;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The engine's HTTP client: one transfer thread (libcurl's multi interface) started with the first download;
// in the browser, its fetch.
// Only http and https, for the request and every redirect; at most maxRedirects redirects; timeouts; size
// limits; only a 2xx answer counts.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // drops every transfer still running and joins the thread: never waits for the network
    HttpClient(const HttpClient&) = delete;

    DownloadHandle Get(std::string url, DownloadKind kind, const DownloadLimits& limits);
    // Main thread, frame step 6: hands finished transfers to their downloads.
    void Deliver();
    // Downloads started and not yet delivered (dropped ones included until their transfer has stopped).
    std::size_t inFlight() const { return inFlight_; }
    // Drops every transfer and stops the thread.
    void Stop();

private:
    struct Request;
    struct Result;
    void run();
    // Main thread, before delivering: what the backend checks between frames (the browser's stops transfers
    // nobody waits for).
    void pollTransfers();
#ifdef __EMSCRIPTEN__
    struct FetchEvents;  // the browser's callbacks
    void forget(void* transfer);
    std::vector<void*> active_;  // the browser's transfers in flight
#endif

    std::size_t inFlight_ = 0;
    std::vector<std::pair<std::weak_ptr<Download>, std::uint64_t>> waiting_;  // main thread only
    std::uint64_t nextId_ = 1;

    std::mutex mutex_;  // guards what follows, shared with the transfer thread
    std::vector<std::unique_ptr<Request>> requests_;
    std::vector<Result> results_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // the libcurl multi handle, made and freed with the thread
    std::thread thread_;
};

// The running engine's HTTP client.
HttpClient& CurrentHttp();

// The downloads of the current engine.
class Http {
public:
    // A text (a feed) under the feed limits.
    static DownloadHandle GetText(std::string url);
    // A PNG or JPEG picture under the picture limits, decoded off the main thread.
    static DownloadHandle GetPicture(std::string url);
};

}  // namespace drev
