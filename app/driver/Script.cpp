#include "app/driver/Script.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/driver/Words.h"

namespace drev::driver {

namespace {

[[noreturn]] void Fail(const std::string& reason) { throw std::invalid_argument(reason); }

std::string Quote(const std::string& s) { return words::Shown(s); }

using words::Double;
using words::Int;

std::vector<float> ToNumbers(const std::string& w, std::size_t count, const char* what) {
    std::vector<float> out;
    std::stringstream in(w);
    std::string part;
    while (std::getline(in, part, ',')) {
        auto n = Double(part);
        if (!n) Fail("bad " + std::string(what) + " " + Quote(w) + ": write " + (count == 3 ? "x,y,z" : "r,g,b,a"));
        out.push_back(static_cast<float>(*n));
    }
    if (out.size() != count || (!w.empty() && w.back() == ','))
        Fail("bad " + std::string(what) + " " + Quote(w) + ": write " + (count == 3 ? "x,y,z" : "r,g,b,a"));
    return out;
}

const std::set<std::string>& KeyNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> n{"escape", "back", "space", "return", "tab", "backspace", "up", "down", "left", "right"};
        for (char c = '0'; c <= '9'; ++c) n.insert(std::string("alpha") + c);
        for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) n.insert(std::string("f").append(std::to_string(f)));
        return n;
    }();
    return names;
}

const TypeInfo& TypeNamed(const std::string& name) {
    const TypeInfo* t = TypeInfo::Find(name);
    if (!t) Fail("unknown component type " + Quote(name));
    return *t;
}

FieldPath ParseFieldPath(const std::string& word) {
    auto dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) Fail("expected Type.field, got " + Quote(word));
    FieldPath p;
    p.spelled = word;
    p.type = &TypeNamed(word.substr(0, dot));
    std::string name = word.substr(dot + 1);
    if (auto open = name.find('['); open != std::string::npos) {
        if (name.back() != ']') Fail("bad element " + Quote(word) + ": write Type.field[i]");
        auto index = Int(name.substr(open + 1, name.size() - open - 2));
        if (!index || *index < 0) Fail("bad element " + Quote(word) + ": the index is a whole number from 0");
        p.index = static_cast<std::size_t>(*index);
        name = name.substr(0, open);
    }
    p.field = p.type->Field(name);
    if (!p.field) Fail(p.type->name + " has no field " + Quote(name));
    if (p.index && !p.field->isArray) Fail(p.type->name + "." + name + " is not an array");
    if (!p.index && p.field->isArray)
        Fail(p.type->name + "." + name + " is an array: name an element, " + p.type->name + "." + name + "[0]");
    return p;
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

std::optional<Compare> CompareWord(const std::string& w) {
    if (w == "<") return Compare::Less;
    if (w == "<=") return Compare::LessEqual;
    if (w == ">") return Compare::Greater;
    if (w == ">=") return Compare::GreaterEqual;
    return std::nullopt;
}

bool IsObjectState(const std::string& w) {
    static const std::set<std::string> states{"active",           "inactive", "interactable",
                                              "not-interactable", "enabled",  "disabled"};
    return states.contains(w);
}

// A word as a script would write it: in quotes when it is empty or holds blanks, quotes or escapes.
std::string Spelled(const std::string& w) {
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

std::string Join(const std::vector<std::string>& words, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += Spelled(words[i]);
    }
    return out;
}

void Need(const std::vector<std::string>& w, std::size_t count, const char* usage) {
    if (w.size() != count) Fail(std::string("expected `") + usage + "`");
}

void NeedScene(const Vocabulary& vocabulary, const std::string& name) {
    if (std::find(vocabulary.scenes.begin(), vocabulary.scenes.end(), name) == vocabulary.scenes.end())
        Fail("unknown scene " + Quote(name));
}

template <class D>
const D* FindDomain(const std::vector<D>& list, const std::string& word) {
    for (const D& d : list)
        if (d.word == word) return &d;
    return nullptr;
}

Expectation ParseExpectation(const std::vector<std::string>& w, const Vocabulary& vocabulary) {
    if (w.empty()) Fail("expected an expectation after the command");
    Expectation e;
    e.source = Join(w);
    const std::string& head = w[0];
    using K = Expectation::Kind;
    if (head == "scene") {
        Need(w, 2, "scene NAME");
        NeedScene(vocabulary, w[1]);
        e.kind = K::Scene;
        e.text = w[1];
    } else if (head == "timescale") {
        Need(w, 2, "timescale X");
        auto x = Double(w[1]);
        if (!x) Fail("bad time scale " + Quote(w[1]));
        e.kind = K::TimeScale;
        e.value = static_cast<float>(*x);
    } else if (head == "quit") {
        Need(w, 1, "quit");
        e.kind = K::Quit;
    } else if (head == "pref") {
        Need(w, 3, "pref KEY INT` or `pref KEY absent");
        e.text = w[1];
        if (w[2] == "absent") {
            e.kind = K::PrefAbsent;
        } else {
            auto v = Int(w[2]);
            if (!v) Fail("bad stored integer " + Quote(w[2]));
            e.kind = K::Pref;
            e.value = *v;
        }
    } else if (head == "object") {
        Need(w, 3, "object PATH STATE");
        if (!IsObjectState(w[2]))
            Fail("unknown object state " + Quote(w[2]) +
                 ": active, inactive, interactable, not-interactable, enabled or disabled");
        e.kind = K::Object;
        e.text = w[1];
        e.state = w[2];
    } else if (head == "tappable" || head == "untappable") {
        Need(w, 2, head == "tappable" ? "tappable PATH" : "untappable PATH");
        e.kind = head == "tappable" ? K::Tappable : K::Untappable;
        e.text = w[1];
    } else if (head == "log" || head == "no-log" || head == "log-prefix" || head == "no-log-prefix") {
        Need(w, 2, (head + " TEXT").c_str());
        e.kind = head == "log"          ? K::Log
                 : head == "no-log"     ? K::NoLog
                 : head == "log-prefix" ? K::LogPrefix
                                        : K::NoLogPrefix;
        e.text = w[1];
    } else if (head == "sound") {
        Need(w, 2, "sound NAME");
        e.kind = K::Sound;
        e.text = w[1];
    } else if (head == "audio") {
        Need(w, 2, "audio paused` or `audio playing");
        if (w[1] != "paused" && w[1] != "playing") Fail("expected `audio paused` or `audio playing`");
        e.kind = w[1] == "paused" ? K::AudioPaused : K::AudioPlaying;
    } else if (auto* d = FindDomain(vocabulary.expectations, head)) {
        e.kind = K::Domain;
        e.domain = d;
        e.words.assign(w.begin() + 1, w.end());
        d->check(e.words);
    } else if (head.find('.') == std::string::npos) {
        if (w.size() != 2 || (w[1] != "present" && w[1] != "absent")) {
            if (!TypeInfo::Find(head)) Fail("unknown expectation " + Quote(head));
            Fail("expected `" + head + " present` or `" + head + " absent`");
        }
        e.type = &TypeNamed(head);
        e.kind = w[1] == "present" ? K::Present : K::Absent;
        e.text = head;
    } else {
        e.kind = K::Field;
        e.field = ParseFieldPath(head);
        std::size_t at = 1;
        if (w.size() == 3) {
            auto c = CompareWord(w[1]);
            if (!c) Fail("expected <, <=, > or >= before the value, got " + Quote(w[1]));
            e.compare = *c;
            at = 2;
        } else if (w.size() != 2) {
            Fail("expected `" + head + " VALUE` (a text with blanks goes in double quotes)");
        }
        const FieldInfo& f = *e.field.field;
        const std::string& v = w[at];
        bool numeric = f.kind == FieldKind::Int || f.kind == FieldKind::Float || f.kind == FieldKind::Double;
        if (f.kind == FieldKind::Object) {
            e.shown = Shown::ObjectState;
        } else if (f.kind == FieldKind::Component) {
            const std::string& target = f.refTypeName;
            e.shown = target == "Text"     ? Shown::Text
                      : target == "Image"  ? Shown::Fill
                      : target == "Toggle" ? Shown::Toggle
                                           : Shown::ObjectState;
            numeric = e.shown == Shown::Fill;
        }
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
                try {
                    e.value = ParseValue(v, f.kind, f.enumNames);
                } catch (const std::invalid_argument& err) {
                    Fail(e.field.spelled + ": " + err.what());
                }
                break;
            }
        }
    }
    return e;
}

Step ParseStep(const std::vector<std::string>& w, const Vocabulary& vocabulary) {
    Step s;
    const std::string& cmd = w[0];
    using K = Step::Kind;
    auto rest = std::vector<std::string>(w.begin() + 1, w.end());
    if (cmd == "load") {
        Need(w, 2, "load NAME");
        NeedScene(vocabulary, w[1]);
        s.kind = K::Load;
        s.text = w[1];
    } else if (cmd == "frames") {
        Need(w, 2, "frames N");
        auto n = Int(w[1]);
        if (!n || *n < 0) Fail("bad frame count " + Quote(w[1]) + ": a whole number from 0");
        if (*n > words::kMaxFrames)
            Fail("too many frames " + Quote(w[1]) + ": at most " + std::to_string(words::kMaxFrames));
        s.kind = K::Frames;
        s.count = *n;
    } else if (cmd == "wait") {
        Need(w, 2, "wait SECONDS");
        auto x = Double(w[1]);
        if (!x || *x < 0) Fail("bad seconds " + Quote(w[1]));
        if (*x > words::kMaxSeconds) Fail("too many seconds " + Quote(w[1]) + ": at most 86400");
        s.kind = K::Wait;
        s.seconds = *x;
    } else if (cmd == "until") {
        s.kind = K::Until;
        s.seconds = 30;
        if (rest.size() >= 3 && rest[rest.size() - 2] == "within") {
            auto x = Double(rest.back());
            if (!x || *x < 0) Fail("bad seconds " + Quote(rest.back()) + " after within");
            if (*x > words::kMaxSeconds)
                Fail("too many seconds " + Quote(rest.back()) + " after within: at most 86400");
            s.seconds = *x;
            rest.resize(rest.size() - 2);
        }
        s.expectation = ParseExpectation(rest, vocabulary);
    } else if (cmd == "expect") {
        s.kind = K::Expect;
        s.expectation = ParseExpectation(rest, vocabulary);
    } else if (cmd == "call") {
        if (w.size() < 2) Fail("expected `call Type.operation [ARG ...]`");
        auto dot = w[1].find('.');
        if (dot == std::string::npos) Fail("expected Type.operation, got " + Quote(w[1]));
        s.kind = K::Call;
        s.type = &TypeNamed(w[1].substr(0, dot));
        std::string name = w[1].substr(dot + 1);
        s.op = s.type->Op(name);
        if (!s.op) Fail(s.type->name + " has no operation " + Quote(name));
        if (w.size() - 2 != s.op->arity)
            Fail(w[1] + " takes " + std::to_string(s.op->arity) + " argument(s), not " + std::to_string(w.size() - 2));
        for (std::size_t i = 0; i < s.op->arity; ++i) {
            FieldKind kind = i < s.op->params.size() ? s.op->params[i] : FieldKind::Text;
            if (kind == FieldKind::Object || kind == FieldKind::Component)
                Fail(w[1] + " takes an object: a script cannot pass one");
            try {
                s.args.push_back(
                    ParseValue(w[2 + i], kind,
                               i < s.op->paramEnumNames.size() ? s.op->paramEnumNames[i] : std::vector<std::string>{}));
            } catch (const std::invalid_argument& err) {
                Fail(w[1] + " argument " + std::to_string(i + 1) + ": " + err.what());
            }
        }
    } else if (cmd == "set") {
        Need(w, 3, "set Type.field VALUE");
        s.kind = K::Set;
        s.field = ParseFieldPath(w[1]);
        const FieldInfo& f = *s.field.field;
        if (f.kind == FieldKind::Object || f.kind == FieldKind::Component)
            Fail(w[1] + " refers to an object: a script cannot set it");
        if (f.readOnly || !f.set) Fail(w[1] + " is read-only");
        try {
            s.args.push_back(ParseValue(w[2], f.kind, f.enumNames));
        } catch (const std::invalid_argument& err) {
            Fail(w[1] + ": " + err.what());
        }
    } else if (cmd == "tap") {
        Need(w, 2, "tap PATH");
        s.kind = K::Tap;
        s.text = w[1];
    } else if (cmd == "key") {
        Need(w, 2, "key NAME");
        if (!KeyNames().contains(w[1]))
            Fail("unknown key " + Quote(w[1]) + ": escape, alpha0 ... alpha9, letters, ...");
        s.kind = K::Key;
        s.text = w[1];
    } else if (cmd == "focus") {
        Need(w, 2, "focus lost` or `focus gained");
        if (w[1] != "lost" && w[1] != "gained") Fail("expected `focus lost` or `focus gained`");
        s.kind = K::Focus;
        s.flag = w[1] == "gained";
    } else if (cmd == "pref") {
        if (w.size() == 2 && w[1] == "clear") {
            s.kind = K::PrefClear;
        } else {
            Need(w, 3, "pref KEY INT` or `pref clear");
            auto v = Int(w[2]);
            if (!v) Fail("bad stored integer " + Quote(w[2]));
            s.kind = K::Pref;
            s.text = w[1];
            s.count = *v;
        }
    } else if (cmd == "restart") {
        Need(w, 1, "restart");
        s.kind = K::Restart;
    } else if (auto* d = FindDomain(vocabulary.steps, cmd)) {
        d->check(rest);
        s.kind = K::Domain;
        s.domain = d;
        s.words = rest;
    } else {
        Fail("unknown command " + Quote(cmd));
    }
    return s;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& line, int lineNumber) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    auto expand = [&](std::size_t& i) {
        auto close = line.find('}', i + 2);
        if (close == std::string::npos) throw ScriptError(lineNumber, "unterminated ${ in " + Quote(line));
        std::string name = line.substr(i + 2, close - i - 2);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value) throw ScriptError(lineNumber, "the environment variable " + Quote(name) + " is not set");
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
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') quoted = true;
        else if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') expand(i);
        else word += c;
    }
    if (quoted) throw ScriptError(lineNumber, "unterminated quote");
    if (inWord) words.push_back(std::move(word));
    return words;
}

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
            if (auto v = Double(word)) return static_cast<float>(*v);
            Fail("expected a number, got " + Quote(word));
        case FieldKind::Double:
            if (auto v = Double(word)) return *v;
            Fail("expected a number, got " + Quote(word));
        case FieldKind::Text: return word;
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

Script ParseScript(const std::string& text, const std::string& file, const Vocabulary& vocabulary) {
    Script script;
    script.file = file;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto words = SplitWords(line, number);
        if (words.empty()) continue;
        try {
            Step s = ParseStep(words, vocabulary);
            s.line = number;
            script.steps.push_back(std::move(s));
        } catch (const std::invalid_argument& e) {
            throw ScriptError(number, e.what());
        }
    }
    return script;
}

Script LoadScript(const std::string& path, const Vocabulary& vocabulary) {
    // A folder opens as a stream that reads nothing: it would pass as an empty scenario.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(0, "is a folder, not a script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, "cannot read the script");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw ScriptError(0, "cannot read the script");
    return ParseScript(buffer.str(), path, vocabulary);
}

}  // namespace drev::driver
