#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the store checks beyond SQLite's own checks: a checksum on every row, the header field that SQLite
// reads loosely, and the commit record beside the file.
namespace drev::storeformat {

// A row's checksum: 64-bit FNV-1a over the key and the value, each with its type and length. Every step of
// FNV-1a is a bijection of the running sum, so changing any one byte of a row changes its sum.
class RowSum {
public:
    RowSum& Int(std::int64_t value);
    RowSum& Text(std::string_view text) { return bytes('t', text); }
    RowSum& Blob(std::string_view bytes) { return this->bytes('b', bytes); }
    // As SQLite stores it (a signed 64-bit integer).
    std::int64_t Value() const { return static_cast<std::int64_t>(sum_); }

private:
    RowSum& bytes(char tag, std::string_view bytes);
    void add(unsigned char byte);
    void add64(std::uint64_t value);
    std::uint64_t sum_ = 0xcbf29ce484222325ull;
};

// The first bytes of a database file, where SQLite keeps its header.
constexpr std::size_t kHeaderBytes = 100;

// Why the header is damaged in a way that SQLite would take without an error but never save to again;
// empty when it is not. Every other field either is harmless when changed or makes SQLite fail on open or in
// the integrity check, where the store counts it as damage.
std::string HeaderFault(std::string_view header);

// The count of commits made to the store's file, kept in a small file beside it and rewritten after every
// commit, so that a log rolled back to an earlier commit cannot roll it back too. 24 bytes: a tag, the count
// and a checksum of the two, so a damaged record reads as none.
class CommitRecord {
public:
    CommitRecord() = default;
    ~CommitRecord() { Close(); }
    CommitRecord(const CommitRecord&) = delete;
    CommitRecord& operator=(const CommitRecord&) = delete;

    // Opens (creating it when it can) the record at `path`; false when it cannot be opened for writing.
    bool Open(const std::string& path);
    // The count it holds; none when there is no record, or it is damaged.
    std::optional<std::int64_t> Read() const;
    // Best effort: a record that cannot be written only weakens the check at the next open.
    void Write(std::int64_t commits);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace drev::storeformat
