#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>

namespace drev {

// The lock that keeps a second game process off a store: an flock on the database file itself, so it is on
// the file whatever name reaches it (a symbolic or hard link, a relative path, a bind mount). The stores of
// one process on one file share it.
class StoreLock {
public:
    enum class Result { Taken, HeldByAnother, Failed };

    // Takes the lock on the file at `path`, making an empty one (a new store) when there is none, or shares the
    // lock that a store of this process holds on that file.
    static Result Take(const std::string& path, std::shared_ptr<StoreLock>& out, std::string& why);

    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // True while `path` still names the file this lock is on (a damaged file moved aside is not).
    bool Covers(const std::string& path) const;
    // The file, open for reading at least.
    int fd() const { return fd_; }

private:
    using Id = std::pair<dev_t, ino_t>;
    StoreLock(int fd, Id id) : fd_(fd), id_(id) {}

    int fd_;
    Id id_;
};

}  // namespace drev
