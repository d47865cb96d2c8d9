/*
 * Turns script text into checked steps, so that a mistake in wording, a type, a field or a scene
 * stops the run before its first step. Text goes line by line through the word splitter, then the
 * first word picks a built-in step or a feature's step. Expectations are read the same way, from a
 * table of first words, then the features' words, then component types and fields. The small
 * readers report a fault by throwing std::invalid_argument without a position, and the line loop
 * turns that into a ScriptError with the line number. Steps and expectations keep pointers to
 * type, field and vocabulary entries, so those must outlive the script.
 */
#include "app/driver/Script.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/driver/BuiltinSteps.h"
#include "app/launch/Words.h"

namespace drev::driver {

namespace reading {

// Never returns. Callers rely on that: they dereference a pointer or an optional right after the
// test that leads here, and switch cases end with this call in place of a break.
void Fail(const std::string& reason) { throw std::invalid_argument(reason); }

std::string Quote(const std::string& s) { return words::Shown(s); }

// The count includes the command word itself, so `scene NAME` needs 2. After this check a reader
// may index w up to count - 1 without further tests.
void Need(const std::vector<std::string>& w, std::size_t count, const char* usage) {
    if (w.size() != count) Fail(std::string("expected `") + usage + "`");
}

void NeedScene(const Vocabulary& vocabulary, const std::string& name) {
    if (std::find(vocabulary.scenes.begin(), vocabulary.scenes.end(), name) == vocabulary.scenes.end())
        Fail("unknown scene " + Quote(name));
}

// Hands out a reference to the registered entry, not a copy. Callers store its address in field
// paths and expectations.
const TypeInfo& TypeNamed(const std::string& name) {
    const TypeInfo* t = TypeInfo::Find(name);
    if (!t) Fail("unknown component type " + Quote(name));
    return *t;
}

// Splits at the first dot, so any later dot stays in the field name. The type is looked up before
// the brackets are examined, so an unknown type is the fault reported when both are wrong.
FieldPath ParseFieldPath(const std::string& word) {
    auto dot = word.find('.');
    // Refuses a missing dot, an empty type and an empty field. The last of these also guarantees
    // that name is not empty, which name.back() below needs.
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) Fail("expected Type.field, got " + Quote(word));
    FieldPath p;
    p.spelled = word;
    p.type = &TypeNamed(word.substr(0, dot));
    std::string name = word.substr(dot + 1);
    if (auto open = name.find('['); open != std::string::npos) {
        if (name.back() != ']') Fail("bad element " + Quote(word) + ": write Type.field[i]");
        // For `Grid.cells[2]` the name is `cells[2]`: open is 5 and the size is 8, so the text
        // taken is one character from position 6, `2`.
        auto index = words::Int(name.substr(open + 1, name.size() - open - 2));
        if (!index || *index < 0) Fail("bad element " + Quote(word) + ": the index is a whole number from 0");
        p.index = static_cast<std::size_t>(*index);
        // Cut only after the index has been read, because the lookup below wants the bare field
        // name.
        name = name.substr(0, open);
    }
    p.field = p.type->Field(name);
    if (!p.field) Fail(p.type->name + " has no field " + Quote(name));
    // An index and an array field must go together: an index on a plain field fails here, and an
    // array field without one fails just below. Only the lower bound of the index is checked while
    // reading.
    if (p.index && !p.field->isArray) Fail(p.type->name + "." + name + " is not an array");
    if (!p.index && p.field->isArray)
        Fail(p.type->name + "." + name + " is an array: name an element, " + p.type->name + "." + name + "[0]");
    return p;
}

// Names are matched exactly and in lower case. Digit keys are written `alpha0` to `alpha9`, so a
// bare `5` is no key name, while `f` is a letter and `f1` to `f12` are function keys. The set is
// built once, on the first call.
bool IsKeyName(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> n{"escape", "back", "space", "return", "tab", "backspace", "up", "down", "left", "right"};
        for (char c = '0'; c <= '9'; ++c) n.insert(std::string("alpha") + c);
        for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) n.insert(std::string("f").append(std::to_string(f)));
        return n;
    }();
    return names.contains(name);
}

}  // namespace reading

namespace {

using namespace reading;
using words::Double;
using words::Int;

// Reads exactly count numbers separated by commas. The count also picks the format shown in the
// message: 3 gives x,y,z and any other gives r,g,b,a.
std::vector<float> ToNumbers(const std::string& w, std::size_t count, const char* what) {
    std::vector<float> out;
    std::stringstream in(w);
    std::string part;
    while (std::getline(in, part, ',')) {
        auto n = Double(part);
        if (!n) Fail("bad " + std::string(what) + " " + Quote(w) + ": write " + (count == 3 ? "x,y,z" : "r,g,b,a"));
        out.push_back(static_cast<float>(*n));
    }
    // getline yields no empty last part after a closing comma, so `1,2,3,` would count as three
    // numbers. The look at the last character refuses it.
    if (out.size() != count || (!w.empty() && w.back() == ','))
        Fail("bad " + std::string(what) + " " + Quote(w) + ": write " + (count == 3 ? "x,y,z" : "r,g,b,a"));
    return out;
}

const char* KindWord(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "boolean";
        case FieldKind::Int: return "integer";
        case FieldKind::Float:
        case FieldKind::Double: return "number";
        case FieldKind::Text: return "text";
        case FieldKind::Enum: return "enumeration";
        case FieldKind::Vec3: return "vector";
        case FieldKind::Color: return "colour";
        case FieldKind::Object: return "object";
        case FieldKind::Component: return "component";
    }
    return "value";
}

// Equality has no word of its own: it is what a field expectation means when no comparison is
// written.
std::optional<Compare> CompareWord(const std::string& w) {
    if (w == "<") return Compare::Less;
    if (w == "<=") return Compare::LessEqual;
    if (w == ">") return Compare::Greater;
    if (w == ">=") return Compare::GreaterEqual;
    return std::nullopt;
}

// Shared by `object PATH STATE` and by fields that refer to objects. Both callers spell out the
// same six words in their messages, so a new state has to be added there too.
bool IsObjectState(const std::string& w) {
    static const std::set<std::string> states{"active",           "inactive", "interactable",
                                              "not-interactable", "enabled",  "disabled"};
    return states.contains(w);
}

// A word as a script would write it: in quotes when it is empty or holds blanks, quotes or escapes.
std::string Spelled(const std::string& w) {
    // An empty word must be quoted as well, or it would leave nothing but a blank in the joined
    // text.
    if (!w.empty() && w.find_first_of(" \t\r\n\"\\") == std::string::npos) return w;
    std::string out = "\"";
    for (char c : w) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// Rebuilds a line from its words with single blanks between them, so `scene   "Main"` reads back
// as `scene Main`, without any comment that followed it.
std::string Join(const std::vector<std::string>& words, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += Spelled(words[i]);
    }
    return out;
}

// Serves both steps and expectations. With duplicate words the first entry wins. The result points
// into the list, so adding to the list afterwards could leave it dangling.
template <class D>
const D* FindDomain(const std::vector<D>& list, const std::string& word) {
    for (const D& d : list)
        if (d.word == word) return &d;
    return nullptr;
}

// ---- expectations, by their first word ------------------------------------------------------------------

using Words = std::vector<std::string>;
using K = Expectation::Kind;

void ReadScene(const Words& w, const Vocabulary& vocabulary, Expectation& e) {
    Need(w, 2, "scene NAME");
    NeedScene(vocabulary, w[1]);
    e.kind = K::Scene;
    e.text = w[1];
}

void ReadTimeScale(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 2, "timescale X");
    auto x = Double(w[1]);
    if (!x) Fail("bad time scale " + Quote(w[1]));
    e.kind = K::TimeScale;
    e.value = static_cast<float>(*x);
}

void ReadQuit(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 1, "quit");
    e.kind = K::Quit;
}

// Need wraps its usage text in backticks, so the inner pair here closes the first form and opens
// the second. The word `absent` is tested before the integer is parsed, and leaves e.value unset.
void ReadPref(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 3, "pref KEY INT` or `pref KEY absent");
    e.text = w[1];
    if (w[2] == "absent") {
        e.kind = K::PrefAbsent;
        return;
    }
    auto v = Int(w[2]);
    if (!v) Fail("bad stored integer " + Quote(w[2]));
    e.kind = K::Pref;
    e.value = *v;
}

// Only the state word is checked here. The path is kept as written, since which objects exist
// depends on the running scene.
void ReadObject(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 3, "object PATH STATE");
    if (!IsObjectState(w[2]))
        Fail("unknown object state " + Quote(w[2]) +
             ": active, inactive, interactable, not-interactable, enabled or disabled");
    e.kind = K::Object;
    e.text = w[1];
    e.state = w[2];
}

void ReadTappable(const Words& w, const Vocabulary&, Expectation& e) {
    const bool tappable = w[0] == "tappable";
    Need(w, 2, tappable ? "tappable PATH" : "untappable PATH");
    e.kind = tappable ? K::Tappable : K::Untappable;
    e.text = w[1];
}

// One reader for four words. The last branch takes whatever is not one of the first three, so the
// table may send only these four here.
void ReadLog(const Words& w, const Vocabulary&, Expectation& e) {
    const std::string& head = w[0];
    // The temporary string lives until the call ends, which is long enough for Need to use its
    // characters.
    Need(w, 2, (head + " TEXT").c_str());
    e.kind = head == "log"          ? K::Log
             : head == "no-log"     ? K::NoLog
             : head == "log-prefix" ? K::LogPrefix
                                    : K::NoLogPrefix;
    e.text = w[1];
}

// The name is stored as written: unlike a scene, it is not checked against the vocabulary.
void ReadSound(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 2, "sound NAME");
    e.kind = K::Sound;
    e.text = w[1];
}

void ReadAudio(const Words& w, const Vocabulary&, Expectation& e) {
    Need(w, 2, "audio paused` or `audio playing");
    if (w[1] != "paused" && w[1] != "playing") Fail("expected `audio paused` or `audio playing`");
    e.kind = w[1] == "paused" ? K::AudioPaused : K::AudioPlaying;
}

// Gives every reader the same signature, which is why those that need no vocabulary still take it,
// unnamed.
struct ExpectationWord {
    const char* word;
    void (*read)(const Words& w, const Vocabulary& vocabulary, Expectation& e);
};

// Words that share a reader are told apart inside it by w[0]. These rows are tried before the
// features' expectations and the component types, so a word listed here hides the same word there.
const ExpectationWord kExpectations[] = {
    {"scene", ReadScene},   {"timescale", ReadTimeScale}, {"quit", ReadQuit},           {"pref", ReadPref},
    {"object", ReadObject}, {"tappable", ReadTappable},   {"untappable", ReadTappable}, {"log", ReadLog},
    {"no-log", ReadLog},    {"log-prefix", ReadLog},      {"no-log-prefix", ReadLog},   {"sound", ReadSound},
    {"audio", ReadAudio},
};

// `Type present` or `Type absent`.
void ReadPresence(const Words& w, Expectation& e) {
    const std::string& head = w[0];
    // When the shape is wrong, the first word decides the message: an unregistered type is an
    // unknown expectation, while a known one gets the two allowed forms. An unregistered type in
    // the right shape fails in TypeNamed instead.
    if (w.size() != 2 || (w[1] != "present" && w[1] != "absent")) {
        if (!TypeInfo::Find(head)) Fail("unknown expectation " + Quote(head));
        Fail("expected `" + head + " present` or `" + head + " absent`");
    }
    e.type = &TypeNamed(head);
    e.kind = w[1] == "present" ? K::Present : K::Absent;
    e.text = head;
}

// What the field's value is compared with: the field's own kind, or what the element it refers to shows.
void ReadShownValue(const std::string& v, bool numeric, Expectation& e) {
    const FieldInfo& f = *e.field.field;
    // Ordering makes sense for numbers only. A fill counts as one although its field refers to a
    // component, so the caller passes that in rather than leaving it to be derived from the
    // field's kind.
    if (e.compare != Compare::Equal && !numeric)
        Fail(e.field.spelled + " is not a number: compare it with a value only");
    switch (e.shown) {
        case Shown::ObjectState:
            if (!IsObjectState(v))
                Fail(e.field.spelled +
                     " refers to an object: expected active, inactive, interactable, "
                     "not-interactable, enabled or disabled, got " +
                     Quote(v));
            e.state = v;
            break;
        case Shown::Text: e.value = v; break;
        case Shown::Fill: e.value = ParseValue(v, FieldKind::Float, {}); break;
        case Shown::Toggle:
            if (v != "on" && v != "off") Fail(e.field.spelled + " refers to a toggle: expected on or off");
            e.value = v == "on";
            break;
        case Shown::None: {
            // ParseValue knows only the word and the kind, so its message is caught and thrown
            // again with the field's name in front.
            try {
                e.value = ParseValue(v, f.kind, f.enumNames);
            } catch (const std::invalid_argument& err) {
                Fail(e.field.spelled + ": " + err.what());
            }
            break;
        }
    }
}

// `Type.field [COMPARE] VALUE`.
void ReadField(const Words& w, Expectation& e) {
    const std::string& head = w[0];
    e.kind = K::Field;
    e.field = ParseFieldPath(head);
    std::size_t at = 1;
    // With three words the middle one must be a comparison and the value moves to position 2:
    // `Player.health >= 3` gives GreaterEqual and reads `3`. With two words the value is at 1 and
    // the comparison stays Equal.
    if (w.size() == 3) {
        auto c = CompareWord(w[1]);
        if (!c) Fail("expected <, <=, > or >= before the value, got " + Quote(w[1]));
        e.compare = *c;
        at = 2;
    } else if (w.size() != 2) {
        Fail("expected `" + head + " VALUE` (a text with blanks goes in double quotes)");
    }
    const FieldInfo& f = *e.field.field;
    bool numeric = f.kind == FieldKind::Int || f.kind == FieldKind::Float || f.kind == FieldKind::Double;
    if (f.kind == FieldKind::Object) {
        e.shown = Shown::ObjectState;
    } else if (f.kind == FieldKind::Component) {
        // The referred type decides what is compared: a Text its text, an Image its fill, a Toggle
        // on or off. A reference to another type is compared by object state.
        const std::string& target = f.refTypeName;
        e.shown = target == "Text"     ? Shown::Text
                  : target == "Image"  ? Shown::Fill
                  : target == "Toggle" ? Shown::Toggle
                                       : Shown::ObjectState;
        numeric = e.shown == Shown::Fill;
    }
    ReadShownValue(w[at], numeric, e);
}

// Needs at least one word. Built-in steps are tried first, so a feature cannot replace one by
// reusing its word.
Step ParseStep(const std::vector<std::string>& w, const Vocabulary& vocabulary) {
    Step s;
    const std::string& cmd = w[0];
    for (const BuiltinStep& builtin : BuiltinSteps()) {
        if (cmd != builtin.word) continue;
        s.builtin = &builtin;
        builtin.read(w, vocabulary, s);
        return s;
    }
    if (auto* d = FindDomain(vocabulary.steps, cmd)) {
        s.words.assign(w.begin() + 1, w.end());
        // The feature checks its words now, by throwing, so a bad one is reported while reading
        // and not halfway through a run.
        d->check(s.words);
        s.domain = d;
        return s;
    }
    Fail("unknown command " + Quote(cmd));
}

}  // namespace

// Tries the fixed words, then the features' words, and only then looks for a dot: without one the
// word is taken as a type for `present` or `absent`, with one as Type.field. The source text is
// filled in first, so every kind has it for messages.
Expectation reading::ParseExpectation(const std::vector<std::string>& w, const Vocabulary& vocabulary) {
    if (w.empty()) Fail("expected an expectation after the command");
    Expectation e;
    e.source = Join(w);
    const std::string& head = w[0];
    for (const ExpectationWord& row : kExpectations)
        if (head == row.word) {
            row.read(w, vocabulary, e);
            return e;
        }
    if (auto* d = FindDomain(vocabulary.expectations, head)) {
        e.kind = K::Domain;
        e.domain = d;
        e.words.assign(w.begin() + 1, w.end());
        d->check(e.words);
    } else if (head.find('.') == std::string::npos) {
        ReadPresence(w, e);
    } else {
        ReadField(w, e);
    }
    return e;
}

// Walks the line once with two flags: inWord says a word has begun, even if it is still empty, and
// quoted says blanks and `#` are plain text. Quotes may open inside a word, so `ab"c d"e` is the
// single word `abc de`. Faults carry the line number from here, so ScriptError is thrown directly.
std::vector<std::string> SplitWords(const std::string& line, int lineNumber) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    // Expects i on the `$`. For `${HOME}` at 0 the brace closes at 6 and the name is the 4
    // characters from 2. Leaving i on the brace lets the loop's own step move past it.
    auto expand = [&](std::size_t& i) {
        auto close = line.find('}', i + 2);
        if (close == std::string::npos) throw ScriptError(lineNumber, "unterminated ${ in " + Quote(line));
        std::string name = line.substr(i + 2, close - i - 2);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value) throw ScriptError(lineNumber, "the environment variable " + Quote(name) + " is not set");
        // The value is appended as it is, without another pass: blanks, quotes or `#` in it do not
        // split the word or start a comment.
        word += value;
        i = close;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                if (i + 1 == line.size()) throw ScriptError(lineNumber, "a \\ ends the line inside quotes");
                char e = line[++i];
                switch (e) {
                    case '"': word += '"'; break;
                    case '\\': word += '\\'; break;
                    case 't': word += '\t'; break;
                    case 'n': word += '\n'; break;
                    case 'r': word += '\r'; break;
                    default: throw ScriptError(lineNumber, std::string("unknown escape \\") + e);
                }
            } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
                expand(i);
            } else {
                word += c;
            }
            continue;
        }
        // A comment may start right after a word: `a#b` yields `a`, which is still pending here
        // and is added after the loop.
        if (c == '#') break;
        // The carriage return counts as a blank, so files with Windows line ends read the same.
        // The clear puts the moved-from string back into a known state.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the character is looked at, so that `""`, or a variable with an empty value,
        // still produces an empty word.
        inWord = true;
        if (c == '"') quoted = true;
        else if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') expand(i);
        else word += c;
    }
    if (quoted) throw ScriptError(lineNumber, "unterminated quote");
    if (inWord) words.push_back(std::move(word));
    return words;
}

// Each case either returns or ends in Fail, which throws, so none runs on into the next. Object
// and component kinds have no written form and reach the message at the end.
Value ParseValue(const std::string& word, FieldKind kind, const std::vector<std::string>& enumNames) {
    switch (kind) {
        case FieldKind::Bool:
            if (word == "true") return true;
            if (word == "false") return false;
            Fail("expected true or false, got " + Quote(word));
        case FieldKind::Int:
            if (auto v = Int(word)) return *v;
            Fail("expected an integer, got " + Quote(word));
        case FieldKind::Float:
            // Narrowed here so the value has the field's own precision: 0.1 as a float and 0.1 as
            // a double are different numbers.
            if (auto v = Double(word)) return static_cast<float>(*v);
            Fail("expected a number, got " + Quote(word));
        case FieldKind::Double:
            if (auto v = Double(word)) return *v;
            Fail("expected a number, got " + Quote(word));
        case FieldKind::Text: return word;
        // An enumeration is held as the position of its name in the list: with names A, B and C,
        // the word `C` gives 2.
        case FieldKind::Enum: {
            auto it = std::find(enumNames.begin(), enumNames.end(), word);
            if (it != enumNames.end()) return static_cast<int>(it - enumNames.begin());
            Fail("expected one of " + Join(enumNames) + ", got " + Quote(word));
        }
        case FieldKind::Vec3: {
            auto n = ToNumbers(word, 3, "vector");
            return Vec3{n[0], n[1], n[2]};
        }
        case FieldKind::Color: {
            auto n = ToNumbers(word, 4, "colour");
            return Color{n[0], n[1], n[2], n[3]};
        }
        case FieldKind::Object:
        case FieldKind::Component: break;
    }
    Fail(std::string("a script cannot write a value of kind ") + KindWord(kind));
}

// Blank and comment lines are counted but make no step, so line numbers match the file. Skipping
// them also ensures that ParseStep gets at least one word.
Script ParseScript(const std::string& text, const std::string& file, const Vocabulary& vocabulary) {
    Script script;
    script.file = file;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Stands outside the try because its errors already carry the line number.
        auto words = SplitWords(line, number);
        if (words.empty()) continue;
        try {
            Step s = ParseStep(words, vocabulary);
            s.line = number;
            script.steps.push_back(std::move(s));
        } catch (const std::invalid_argument& e) {
            // Gives the reason from any reader or feature check its line. The first fault ends the
            // reading, so no partly read script is returned.
            throw ScriptError(number, e.what());
        }
    }
    return script;
}

Script LoadScript(const std::string& path, const Vocabulary& vocabulary) {
    // A folder opens as a stream that reads nothing: it would pass as an empty scenario.
    std::error_code ec;
    // With the error code this call does not throw: a missing path simply answers false and is
    // then reported when the stream fails to open.
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(0, "is a folder, not a script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, "cannot read the script");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw ScriptError(0, "cannot read the script");
    return ParseScript(buffer.str(), path, vocabulary);
}

}  // namespace drev::driver
