#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Type.h"

namespace drev::driver {

class Session;
struct BuiltinStep;

// A step that a feature adds to the language, named by its first word (`kit kill 3`).
struct DomainStep {
    std::string word;
    // Checks the words after `word` before anything runs; throws std::invalid_argument with the reason.
    std::function<void(const std::vector<std::string>&)> check;
    // Runs them between frames; returns why it failed, if it did.
    std::function<std::optional<std::string>(Session&, const std::vector<std::string>&)> run;
};

// An expectation that a feature adds (`expect feed requests 3`), by its first word.
struct DomainExpectation {
    std::string word;
    std::function<void(const std::vector<std::string>&)> check;
    // Nothing when it holds; otherwise what was found instead.
    std::function<std::optional<std::string>(Session&, const std::vector<std::string>&)> holds;
};

// A script that cannot be read: the line it is on (0 for the file itself) and why.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line(line) {}
    int line;
};

// Splits one line into words: blanks separate them, `#` outside quotes starts a comment, double quotes keep
// blanks (with \" \\ \t \n \r inside), and ${NAME} anywhere is the environment variable NAME.
std::vector<std::string> SplitWords(const std::string& line, int lineNumber);

enum class Compare { Equal, Less, LessEqual, Greater, GreaterEqual };

// `Type.field` or `Type.field[i]`, resolved against the registered types.
struct FieldPath {
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    std::optional<std::size_t> index;
    std::string spelled;
};

// What a field of each kind is compared with. For fields that refer to objects, a state word; for those
// that refer to a text, a fill image or a toggle, what the element shows.
enum class Shown { None, Text, Fill, Toggle, ObjectState };

struct Expectation {
    enum class Kind {
        Scene,
        TimeScale,
        Quit,
        Pref,
        PrefAbsent,
        Present,
        Absent,
        Field,
        Object,
        Tappable,
        Untappable,
        Log,
        NoLog,
        LogPrefix,
        NoLogPrefix,
        Sound,
        AudioPaused,
        AudioPlaying,
        Domain
    };
    Kind kind{};
    std::string text;  // scene, key, path, log text, clip, type name
    const TypeInfo* type = nullptr;
    FieldPath field;
    Shown shown = Shown::None;
    Compare compare = Compare::Equal;
    Value value;         // what the field or the stored integer must be
    std::string state;   // object states: active, inactive, interactable, not-interactable, enabled, disabled
    std::string source;  // the expectation as written, for messages
    const DomainExpectation* domain = nullptr;
    std::vector<std::string> words;  // a domain expectation's, after its word
};

struct Step {
    const BuiltinStep* builtin = nullptr;  // a step of the language itself (BuiltinSteps.h); null for a domain step
    int line = 0;
    std::string text;  // scene, path, key, store key
    int count = 0;     // frames; the stored integer
    double seconds = 0;
    bool flag = false;  // focus gained; the store cleared (`pref clear`)
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
    FieldPath field;
    std::vector<Value> args;  // operation arguments; the value to set
    Expectation expectation;
    const DomainStep* domain = nullptr;
    std::vector<std::string> words;  // a domain step's, after its word
};

struct Script {
    std::string file;
    std::vector<Step> steps;
};

// What the script may use beyond the registered types: the scenes of the build and the features' own steps.
// It outlives the scripts read with it.
struct Vocabulary {
    std::vector<std::string> scenes;
    std::vector<DomainStep> steps;
    std::vector<DomainExpectation> expectations;
};

// Reads and checks the whole script before anything runs; throws ScriptError at the first fault.
Script ParseScript(const std::string& text, const std::string& file, const Vocabulary& vocabulary);
Script LoadScript(const std::string& path, const Vocabulary& vocabulary);

// Parses a value for a field or argument of the given kind; throws std::invalid_argument.
Value ParseValue(const std::string& word, FieldKind kind, const std::vector<std::string>& enumNames);

}  // namespace drev::driver
