#include "engine/store/StoreFormat.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace drev::storeformat {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// The record's tag: also what tells it from a file that happens to be 24 bytes long.
constexpr std::array<char, 8> kRecordTag{'d', 'r', 'e', 'v', 'c', 'm', 't', '1'};
constexpr std::size_t kRecordBytes = 24;

std::uint64_t RecordSum(std::int64_t commits) {
    RowSum sum;
    sum.Blob(std::string_view(kRecordTag.data(), kRecordTag.size())).Int(commits);
    return static_cast<std::uint64_t>(sum.Value());
}

void PutLittleEndian64(unsigned char* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t LittleEndian64(const unsigned char* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | in[i];
    return value;
}

}  // namespace

void RowSum::add(unsigned char byte) { sum_ = (sum_ ^ byte) * kFnvPrime; }

void RowSum::add64(std::uint64_t value) {
    // Little-endian whatever the machine, so a file moved to another device checks the same.
    for (int i = 0; i < 8; ++i) add(static_cast<unsigned char>(value >> (8 * i)));
}

RowSum& RowSum::Int(std::int64_t value) {
    add('i');
    add64(static_cast<std::uint64_t>(value));
    return *this;
}

RowSum& RowSum::bytes(char tag, std::string_view bytes) {
    add(static_cast<unsigned char>(tag));
    add64(bytes.size());
    for (const char c : bytes) add(static_cast<unsigned char>(c));
    return *this;
}

std::string HeaderFault(std::string_view header) {
    if (header.size() < kHeaderBytes) return "the file is shorter than its header";
    if (header.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) return "not a database file";
    // 1: rollback journal, 2: write-ahead log. A higher write version opens the file read-only, and every
    // save after fails as if the disk were read-only; a higher read version refuses it as not a database.
    for (const auto& [at, name] :
         {std::pair<std::size_t, const char*>{18, "the write version"}, {19, "the read version"}}) {
        const auto version = static_cast<unsigned>(static_cast<unsigned char>(header[at]));
        if (version > 2) return std::string(name) + " reads " + std::to_string(version);
    }
    return {};
}

bool CommitRecord::Open(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

std::optional<std::int64_t> CommitRecord::Read() const {
    if (fd_ < 0) return std::nullopt;
    unsigned char bytes[kRecordBytes + 1] = {};
    ssize_t n;
    while ((n = pread(fd_, bytes, sizeof bytes, 0)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(kRecordBytes) || std::memcmp(bytes, kRecordTag.data(), kRecordTag.size()) != 0)
        return std::nullopt;
    const auto commits = static_cast<std::int64_t>(LittleEndian64(bytes + 8));
    if (LittleEndian64(bytes + 16) != RecordSum(commits)) return std::nullopt;
    return commits;
}

void CommitRecord::Write(std::int64_t commits) {
    if (fd_ < 0) return;
    unsigned char bytes[kRecordBytes];
    std::memcpy(bytes, kRecordTag.data(), kRecordTag.size());
    PutLittleEndian64(bytes + 8, static_cast<std::uint64_t>(commits));
    PutLittleEndian64(bytes + 16, RecordSum(commits));
    // One write of the whole record at its start: the size never changes once written.
    ssize_t n;
    while ((n = pwrite(fd_, bytes, sizeof bytes, 0)) < 0 && errno == EINTR) {
    }
}

void CommitRecord::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace drev::storeformat
