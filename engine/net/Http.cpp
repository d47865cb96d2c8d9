/*
 * Keeps the main thread's side of a download, from the handle a caller holds to the arrival of its
 * result. Finished transfers wait under the mutex until Deliver matches them by id to the handles
 * and completes those still alive and unfinished. Completing sets the done flag, which the
 * scheduler checks for a routine suspended on WaitForDownload.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <string>

#include "engine/core/Current.h"
#include "engine/net/HttpParts.h"

namespace drev {

// ---- Download ------------------------------------------------------------------------------------------

Download::Download(std::string url, DownloadKind kind, std::shared_ptr<Shared> shared)
    : url_(std::move(url)), kind_(kind), shared_(std::move(shared)) {}

Download::~Download() {
    // Nobody is left to read it: the transfer thread may stop it.
    if (shared_) shared_->cancelled = true;
}

float Download::progress() const {
    // Capped after a failure too: a picture whose bytes all came but would not decode stays at
    // 0.99.
    if (done_) return error_.empty() ? 1.0f : std::min(shared_ ? shared_->progress.load() : 0.0f, 0.99f);
    return shared_ ? std::min(shared_->progress.load(), 0.99f) : 0.0f;
}

void Download::Cancel() {
    if (done_) return;
    if (shared_) shared_->cancelled = true;
    Complete("cancelled", 0, {}, nullptr);
}

void Download::Complete(std::string error, long status, std::string body, std::shared_ptr<const Texture> texture) {
    done_ = true;
    error_ = std::move(error);
    status_ = status;
    if (error_.empty()) {
        body_ = std::move(body);
        texture_ = std::move(texture);
    }
}

void WaitForDownload::await_suspend(Routine::Handle h) const {
    // A null or vanished download makes the condition true, so the routine resumes instead of
    // waiting for ever.
    std::weak_ptr<const Download> weak = download ? download->weak_from_this() : std::weak_ptr<const Download>();
    CurrentRoutines().WaitCondition(h.promise().slot, [weak] {
        auto d = weak.lock();
        return !d || d->isDone();
    });
}

// ---- the client, whatever carries its transfers -------------------------------------------------------

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { Stop(); }

void HttpClient::Deliver() {
    pollTransfers();
    std::vector<Result> done;
    {
        std::lock_guard lock(mutex_);
        // Taken in one swap, so the transfer thread is not locked out while downloads complete.
        done.swap(results_);
    }
    for (Result& r : done) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.second == r.id; });
        if (it == waiting_.end()) continue;
        if (auto d = it->first.lock(); d && !d->isDone())
            d->Complete(std::move(r.error), r.status, std::move(r.body), std::move(r.texture));
        // Reached for cancelled and abandoned downloads too: inFlight_ falls only once their
        // transfer has reported back.
        waiting_.erase(it);
        --inFlight_;
    }
}

// ---- the facade ----------------------------------------------------------------------------------------

HttpClient& CurrentHttp() { return CurrentSlot<HttpClient>::Get(); }

DownloadHandle Http::GetText(std::string url) {
    return CurrentHttp().Get(std::move(url), DownloadKind::Text, DownloadLimits::Feed());
}

DownloadHandle Http::GetPicture(std::string url) {
    return CurrentHttp().Get(std::move(url), DownloadKind::Picture, DownloadLimits::Picture());
}

}  // namespace drev
