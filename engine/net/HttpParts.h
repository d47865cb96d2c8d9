#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/Http.h"

namespace drev {

// What the HTTP client's transfers share with the downloads they serve; each backend (libcurl's transfer
// thread, the browser's fetch) fills in the results the main thread hands on.
struct Download::Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<float> progress{0};
};

struct HttpClient::Request {
    std::uint64_t id;
    std::string url;
    DownloadKind kind;
    DownloadLimits limits;
    std::shared_ptr<Download::Shared> shared;
};

struct HttpClient::Result {
    std::uint64_t id;
    std::string error;
    long status = 0;
    std::string body;
    std::shared_ptr<const Texture> texture;
};

}  // namespace drev
