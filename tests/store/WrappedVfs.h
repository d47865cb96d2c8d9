#pragma once

#include <sqlite3.h>

namespace drev::storetest {

// What a test sees of the files SQLite touches through WrappedVfs. Every hook runs before the call reaches
// the real file system; a write hook that returns an error stops that write.
class VfsHooks {
public:
    virtual ~VfsHooks() = default;
    // Any call that reaches a file: read, write, truncate, sync, size, lock, shared memory.
    virtual void Touch() {}
    virtual void Sync() {}
    virtual int Write(sqlite3_file* /*real*/, int /*size*/, sqlite3_int64 /*offset*/) { return SQLITE_OK; }
    virtual void Truncate(sqlite3_file* /*real*/, sqlite3_int64 /*size*/) {}
    virtual void Delete(const char* /*name*/) {}
    // SQLite waiting: its busy handler sleeps between tries at a lock that another connection holds.
    virtual void Sleep(int /*micros*/) {}
};

// A file system for SQLite that passes every call on to the default one, showing them to `hooks` first.
// It is the default while it lives, so the store under test and any connection the test opens use it.
class WrappedVfs {
public:
    explicit WrappedVfs(VfsHooks& hooks) {
        hooks_ = &hooks;
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = sqlite3_vfs{};
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "drev-wrapped";
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            hooks_->Delete(name);
            return base_->xDelete(base_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return base_->xAccess(base_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return base_->xFullPathname(base_, name, size, out);
        };
        vfs_.xRandomness = [](sqlite3_vfs*, int size, char* out) { return base_->xRandomness(base_, size, out); };
        vfs_.xSleep = [](sqlite3_vfs*, int micros) {
            hooks_->Sleep(micros);
            return base_->xSleep(base_, micros);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) { return base_->xCurrentTime(base_, out); };
        vfs_.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return base_->xGetLastError(base_, size, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return base_->xCurrentTimeInt64(base_, out); };
        sqlite3_vfs_register(&vfs_, 1);
    }

    ~WrappedVfs() {
        // The real file system is made the default again before the wrapper leaves the list.
        // hooks_ is cleared last, since a file call up to that point would still go through it.
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
        hooks_ = nullptr;
    }

    WrappedVfs(const WrappedVfs&) = delete;
    WrappedVfs& operator=(const WrappedVfs&) = delete;

private:
    static inline VfsHooks* hooks_ = nullptr;
    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};

    struct File {
        // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and the casts
        // rely on both having the same address.
        sqlite3_file head;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        // The first byte after the header, inside the same allocation: the extra room asked for in
        // szOsFile.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int rc = base_->xOpen(base_, name, wrapper->real, flags, outFlags);
        // SQLite closes a file even after a failed open if pMethods is set. Setting it exactly
        // when the real file has methods lets that close go through, and keeps xClose from
        // following a null table.
        wrapper->head.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    // The entries are matched by position, so their order must be that of sqlite3_io_methods.
    // Version 2 takes in the shared-memory calls that write-ahead logging needs; the two nulls at
    // the end are the memory-mapping calls of version 3. Close, file control, sector size, device
    // characteristics, the barrier and unmapping are forwarded without a Touch.
    static inline const sqlite3_io_methods kMethods = {
        2,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
            hooks_->Touch();
            return Real(f)->pMethods->xRead(Real(f), out, size, offset);
        },
        [](sqlite3_file* f, const void* in, int size, sqlite3_int64 offset) {
            hooks_->Touch();
            const int rc = hooks_->Write(Real(f), size, offset);
            return rc != SQLITE_OK ? rc : Real(f)->pMethods->xWrite(Real(f), in, size, offset);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            hooks_->Touch();
            hooks_->Truncate(Real(f), size);
            return Real(f)->pMethods->xTruncate(Real(f), size);
        },
        [](sqlite3_file* f, int flags) {
            hooks_->Touch();
            hooks_->Sync();
            return Real(f)->pMethods->xSync(Real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) {
            hooks_->Touch();
            return Real(f)->pMethods->xFileSize(Real(f), size);
        },
        [](sqlite3_file* f, int level) {
            hooks_->Touch();
            return Real(f)->pMethods->xLock(Real(f), level);
        },
        [](sqlite3_file* f, int level) {
            hooks_->Touch();
            return Real(f)->pMethods->xUnlock(Real(f), level);
        },
        [](sqlite3_file* f, int* out) {
            hooks_->Touch();
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            hooks_->Touch();
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int count, int flags) {
            hooks_->Touch();
            return Real(f)->pMethods->xShmLock(Real(f), offset, count, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        nullptr,
        nullptr,
    };
};

}  // namespace drev::storetest
