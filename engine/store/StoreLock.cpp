#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace drev {

namespace {

std::mutex& HeldMutex() {
    static std::mutex m;
    return m;
}

// The locks this process holds, by file: what lets its stores on one file share one.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<StoreLock>>& Held() {
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<StoreLock>> held;
    return held;
}

int OpenForLocking(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    // A file that is read-only, or in a folder that has become read-only, still locks.
    const int refused = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No file there to lock: the reason is the folder's, not that the file is missing.
    if (fd < 0 && errno == ENOENT) errno = refused;
    return fd;
}

}  // namespace

StoreLock::Result StoreLock::Take(const std::string& path, std::shared_ptr<StoreLock>& out, std::string& why) {
    // The name can be moved to another file between our open and our lock (another game moving a damaged
    // file aside): the lock is only ours once the name still reaches the locked file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = OpenForLocking(path);
        if (fd < 0) {
            why = std::string(std::strerror(errno));
            return Result::Failed;
        }
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            why = std::string(std::strerror(errno));
            ::close(fd);
            return Result::Failed;
        }
        const Id id{info.st_dev, info.st_ino};
        const std::lock_guard guard(HeldMutex());
        auto& held = Held();
        if (auto it = held.find(id); it != held.end()) {
            if (std::shared_ptr<StoreLock> shared = it->second.lock()) {
                ::close(fd);
                out = std::move(shared);
                return Result::Taken;
            }
        }
        // flock, not fcntl: an fcntl lock would go as soon as any descriptor of the file in the process closed,
        // and SQLite opens and closes its own.
        int rc;
        while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                why = "another Drevmark holds it";
                return Result::HeldByAnother;
            }
            why = "cannot lock it: " + std::string(std::strerror(error));
            return Result::Failed;
        }
        struct stat now {};
        if (stat(path.c_str(), &now) != 0 || now.st_dev != id.first || now.st_ino != id.second) {
            ::close(fd);
            continue;
        }
        out = std::shared_ptr<StoreLock>(new StoreLock(fd, id));
        held[id] = out;
        return Result::Taken;
    }
    why = "the file keeps being replaced under its name";
    return Result::Failed;
}

StoreLock::~StoreLock() {
    {
        const std::lock_guard guard(HeldMutex());
        auto& held = Held();
        if (auto it = held.find(id_); it != held.end() && it->second.expired()) held.erase(it);
    }
    ::close(fd_);  // lets the lock go
}

bool StoreLock::Covers(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && info.st_dev == id_.first && info.st_ino == id_.second;
}

}  // namespace drev
