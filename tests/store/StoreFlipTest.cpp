#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace drev::storetest {
namespace {

using namespace std::string_literals;

// A store as the game leaves it: the progress record, the coins, the shop's flags, the consent keys.
using Values = std::map<std::string, Store::Value>;

Values GameStore() {
    Values v = {{"level", 7},         {"levelUnlock", 9},  {"levelm2", 3},  {"levelUnlockm2", 4}, {"levelm3", 1},
                {"levelUnlockm3", 1}, {"score", 0},        {"rateUs", 4},   {"control", 1},       {"swordSelected", 1},
                {"sword1Unlock", 0},  {"sword2Unlock", 0}, {"Coins", 1234}, {"PolicyAgreed", 1},  {"UserConsent", 2},
                {"Scores", 56100},    {"player", "Ilse"s}};
    for (int i = 0; i < 10; ++i) v["PuechasedTruck" + std::to_string(i)] = i % 3 == 0 ? 1 : 0;
    for (int i = 1; i <= 10; ++i) v["CarNumber" + std::to_string(i)] = i == 4 ? 1 : 0;
    return v;
}

void Put(Store& store, const Values& values) {
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) store.SetInt(key, *number);
        else store.SetString(key, std::get<std::string>(value));
    }
}

// What the store reads for each key of `keys`; absent keys are left out.
Values Read(const Store& store, const Values& keys) {
    Values got;
    for (const auto& [key, value] : keys) {
        if (!store.HasKey(key)) continue;
        if (std::holds_alternative<std::int32_t>(value)) got[key] = store.GetInt(key, -999);
        else got[key] = store.GetString(key, "<missing>");
    }
    return got;
}

std::string Show(const Store::Value& v) {
    if (const auto* number = std::get_if<std::int32_t>(&v)) return std::to_string(*number);
    return "'" + std::get<std::string>(v) + "'";
}

// Files a flip works on: the store's own, the log beside it and the commit record.
struct Files {
    std::string db, wal, record;
};

Files ReadFiles(const fs::path& path) {
    const auto maybe = [](const fs::path& p) { return fs::exists(p) ? ReadBytes(p) : std::string(); };
    return {ReadBytes(path), maybe(path.string() + "-wal"), maybe(path.string() + ".commits")};
}

void WriteFiles(const fs::path& path, const Files& files) {
    WriteBytes(path, files.db);
    if (!files.wal.empty()) WriteBytes(path.string() + "-wal", files.wal);
    if (!files.record.empty()) WriteBytes(path.string() + ".commits", files.record);
}

// Where the flips run: a memory file system when there is one, so that hundreds of opens stay quick.
fs::path FastFolder(const fs::path& fallback) {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm, ec)) return fallback;
    fs::path dir = shm / ("drev-flips-" + std::to_string(getpid()) + "-" + fallback.filename().string());
    fs::create_directories(dir, ec);
    return ec ? fallback : dir;
}

// What one flip came to.
enum class Outcome { Unharmed, Repaired, FoundWithLoss, MovedAside, Silent, Unsaveable };

struct Tally {
    int counts[6] = {};
    std::vector<std::string> faults;  // the flips that came to Silent or Unsaveable, described
    int& operator[](Outcome o) { return counts[static_cast<int>(o)]; }
    int total() const {
        int n = 0;
        for (int c : counts) n += c;
        return n;
    }
};

// How many commits the rollback line says were lost; none when there is no such line.
std::optional<int> LostCommits(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const auto at = line.find(" lost its last ");
        if (at != std::string::npos) return std::stoi(line.substr(at + 15));
    }
    return std::nullopt;
}

// Opens the flipped files as the next run would, and judges: a value that differs from what was saved must
// be accounted for by a line (the file moved aside, the commits lost, the key named); the store must save
// afterwards, and the run after that must read what it saved and find nothing new to report.
// `states[k]` is what the store held after the k-th of the commits the flips can reach; the last is the
// saved state.
Outcome Judge(const fs::path& path, const std::vector<Values>& states, std::string& fault) {
    const Values& saved = states.back();
    Log::Clear();
    StoreOptions options;
    options.openPatience = std::chrono::milliseconds{0};
    Values loaded;
    Outcome outcome = Outcome::Unharmed;
    {
        Store store(path, options);
        const std::vector<std::string> lines = LogLinesWith("store:");
        if (store.OpenFailed()) {
            fault = "the store cannot be opened: " + (lines.empty() ? "" : lines.back());
            return Outcome::Unsaveable;
        }
        loaded = Read(store, saved);
        const bool movedAside = !LogLinesWith("aside").empty();
        const std::optional<int> lost = LostCommits(lines);
        if (lost && (*lost < 1 || *lost >= static_cast<int>(states.size()))) {
            fault = "the line names " + std::to_string(*lost) + " lost commits of " + std::to_string(states.size() - 1);
            return Outcome::Silent;
        }
        const Values& expected = lost ? states[states.size() - 1 - static_cast<std::size_t>(*lost)] : saved;
        bool differs = false;
        for (const auto& [key, value] : saved) {
            const auto got = loaded.find(key);
            const auto want = expected.find(key);
            const bool same = got != loaded.end() && want != expected.end() && got->second == want->second;
            if (got == loaded.end() || got->second != value) differs = true;
            if (same || movedAside) continue;
            bool named = false;
            for (const std::string& line : lines) named = named || line.find("'" + key + "'") != std::string::npos;
            if (!named) {
                fault = "key '" + key + "' reads " + (got == loaded.end() ? "as absent" : Show(got->second)) +
                        ", saved " + Show(value) + (lines.empty() ? ", and nothing was logged" : ", log: " + lines[0]);
                return Outcome::Silent;
            }
        }
        if (movedAside) outcome = Outcome::MovedAside;
        else if (differs) outcome = Outcome::FoundWithLoss;
        else if (!lines.empty()) outcome = Outcome::Repaired;

        store.SetInt("after the flip", 1);
        if (!store.Flush()) {
            fault = "the store cannot save: " + LogLinesWith("store:").back();
            return Outcome::Unsaveable;
        }
    }
    Log::Clear();
    Store next(path, options);
    const Values again = Read(next, saved);
    if (next.OpenFailed() || next.GetInt("after the flip") != 1 || again != loaded) {
        fault = "the next run does not read what this one saved";
        return Outcome::Unsaveable;
    }
    if (!LogLinesWith("store:").empty()) {
        fault = "the next run reports again: " + LogLinesWith("store:")[0];
        return Outcome::Unsaveable;
    }
    return outcome;
}

class StoreFlips : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        work_ = FastFolder(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (work_ != dir_) fs::remove_all(work_, ec);
        StoreTest::TearDown();
    }

    // Flips one bit at each of `offsets` (a byte offset into `which` of the files, and a bit) and judges
    // each flip against `states`.
    Tally Campaign(const Files& pristine, std::string Files::*which,
                   const std::vector<std::pair<std::size_t, int>>& flips, const std::vector<Values>& states) {
        Tally tally;
        const fs::path path = work_ / "flipped" / "store.db";
        for (const auto& [offset, bit] : flips) {
            std::error_code ec;
            fs::remove_all(path.parent_path(), ec);
            fs::create_directories(path.parent_path());
            Files files = pristine;
            std::string& bytes = files.*which;
            bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
            WriteFiles(path, files);
            std::string fault;
            const Outcome outcome = Judge(path, states, fault);
            ++tally[outcome];
            if (!fault.empty())
                tally.faults.push_back("byte " + std::to_string(offset) + " bit " + std::to_string(bit) + ": " + fault);
        }
        return tally;
    }

    static void Report(const char* where, const Tally& t) {
        Tally copy = t;
        std::cout << where << ": " << t.total() << " flips: " << copy[Outcome::Unharmed] << " unharmed, "
                  << copy[Outcome::Repaired] << " found and repaired, " << copy[Outcome::FoundWithLoss]
                  << " found with keys back at their defaults or an earlier commit, " << copy[Outcome::MovedAside]
                  << " found and the file moved aside, " << copy[Outcome::Silent] << " silent, "
                  << copy[Outcome::Unsaveable] << " unable to save\n";
    }

    static void ExpectNoFaults(const Tally& t) {
        EXPECT_TRUE(t.faults.empty()) << t.faults.size() << " flips went wrong, the first: " << t.faults.front();
    }

    fs::path work_;
};

// Every bit of the header, each flipped on its own.
TEST_F(StoreFlips, EveryBitOfTheHeaderIsHarmlessOrFound) {
    const fs::path path = work_ / "pristine" / "store.db";
    {
        Store store(path);
        Put(store, GameStore());
        ASSERT_TRUE(store.Flush());
    }
    const Files pristine = ReadFiles(path);
    ASSERT_TRUE(pristine.wal.empty()) << "closing folds the log back into the file";
    std::vector<std::pair<std::size_t, int>> flips;
    for (std::size_t byte = 0; byte < 100; ++byte)
        for (int bit = 0; bit < 8; ++bit) flips.emplace_back(byte, bit);
    const Tally tally = Campaign(pristine, &Files::db, flips, {GameStore()});
    Report("header", tally);
    ExpectNoFaults(tally);
}

// Bits anywhere in the pages after the header: the schema, both copies of the rows, free space.
TEST_F(StoreFlips, FlipsInThePagesAreHarmlessRepairedOrFound) {
    const fs::path path = work_ / "pristine" / "store.db";
    {
        Store store(path);
        Put(store, GameStore());
        ASSERT_TRUE(store.Flush());
    }
    const Files pristine = ReadFiles(path);
    std::mt19937 rng(2024);
    std::vector<std::pair<std::size_t, int>> flips;
    // Half of them where the rows are: the bytes of their keys, as the game names them.
    for (int i = 0; i < 150; ++i) {
        const auto [key, value] = *std::next(GameStore().begin(), static_cast<long>(rng() % GameStore().size()));
        std::size_t at = pristine.db.find(key, 100);
        if (rng() % 2 && at != std::string::npos) at = pristine.db.find(key, at + 1);  // the second copy
        ASSERT_NE(at, std::string::npos) << key;
        flips.emplace_back(at + rng() % (key.size() + 3), static_cast<int>(rng() % 8));
    }
    for (int i = 0; i < 150; ++i)
        flips.emplace_back(100 + rng() % (pristine.db.size() - 100), static_cast<int>(rng() % 8));
    const Tally tally = Campaign(pristine, &Files::db, flips, {GameStore()});
    Report("pages", tally);
    ExpectNoFaults(tally);
}

// The log that a killed run leaves behind, with commits that never reached the file itself.
TEST_F(StoreFlips, FlipsInALeftBehindLogAreHarmlessOrFound) {
    const fs::path path = work_ / "pristine" / "store.db";
    {
        Store store(path);
        Put(store, GameStore());
        ASSERT_TRUE(store.Flush());
    }
    std::vector<Values> states{GameStore()};
    Files pristine;
    {
        Store store(path);
        for (int commit = 1; commit <= 12; ++commit) {
            Values next = states.back();
            next["Coins"] = 1234 + 10 * commit;
            next["level"] = 7 + commit;
            if (commit % 4 == 0) next["PuechasedTruck" + std::to_string(commit / 4)] = 1;
            Put(store, next);
            ASSERT_TRUE(store.Flush());
            states.push_back(next);
        }
        // What the disk holds when the run is killed now: the commits are in the log, not yet in the file.
        pristine = ReadFiles(path);
    }
    ASSERT_FALSE(pristine.wal.empty());
    std::mt19937 rng(77);
    std::vector<std::pair<std::size_t, int>> flips;
    for (std::size_t byte = 0; byte < 32; ++byte) flips.emplace_back(byte, static_cast<int>(rng() % 8));  // its header
    for (int i = 0; i < 200; ++i)
        flips.emplace_back(32 + rng() % (pristine.wal.size() - 32), static_cast<int>(rng() % 8));
    const Tally tally = Campaign(pristine, &Files::wal, flips, states);
    Report("log", tally);
    ExpectNoFaults(tally);
}

}  // namespace
}  // namespace drev::storetest
