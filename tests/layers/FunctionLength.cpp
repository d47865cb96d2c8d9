/*
 * Finds functions that are too long by following braces through the text, without a real C++
 * parser. LongFunctions collects the source files under a root and hands the text of each to
 * Functions. That blanks whatever could hold a misleading brace, then keeps a stack of open braces
 * and decides from the text before each one whether it opens a scope, data, a function or a block.
 * The small helpers judge that text, called the header. Blanking keeps every position, so offsets
 * in the blanked copy give the line numbers of the source. Braces that do not pair up are reported
 * as a problem.
 */
#include "tests/layers/FunctionLength.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>

namespace drev::lengths {

namespace fs = std::filesystem;

namespace {

// The cast matters: isalnum is undefined for negative values, which bytes outside ASCII have where
// char is signed.
bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with every comment, literal and preprocessor line turned into spaces (line breaks kept, so that
// positions keep their lines; a literal keeps its quotes).
std::string CodeOnly(std::string_view s) {
    // Only the copy is blanked. The scan goes on reading s, so looking back at earlier characters
    // still sees the source as written.
    std::string out(s);
    const std::size_t n = s.size();
    // Stops at the end of the text by itself, so callers may pass an end that lies beyond it.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    bool lineStart = true;  // nothing but blanks since the last line break
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        // Only a '#' that comes first on its line starts a directive.
        if (lineStart && c == '#') {
            // A directive runs to the end of its line, and on over lines its backslashes continue.
            std::size_t e = i;
            while (e < n && s[e] != '\n') {
                // Steps over the backslash here and over the line break below, so a macro's
                // continued lines are blanked with it and their braces are not counted.
                if (s[e] == '\\' && e + 1 < n && s[e + 1] == '\n') ++e;
                ++e;
            }
            blank(i, e);
            i = e;
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r') lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            // The line break itself is left for the main loop, which has to see it to set
            // lineStart again for a directive on the next line.
            std::size_t e = s.find('\n', i);
            if (e == std::string_view::npos) e = n;
            blank(i, e);
            i = e;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            e = e == std::string_view::npos ? n : e + 2;
            blank(i, e);
            i = e;
        } else if (c == '"' && i > 0 && s[i - 1] == 'R' &&
                   (i < 2 || !IsWord(s[i - 2]) || s[i - 2] == '8' || s[i - 2] == 'L' || s[i - 2] == 'u' ||
                    s[i - 2] == 'U')) {
            // A raw string: R"delimiter( ... )delimiter".
            const std::size_t open = s.find('(', i);
            // The closing mark is built from the delimiter between the quote and the parenthesis:
            // R"ab( is closed by )ab". Quotes and backslashes before that mark have no meaning.
            const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
            std::size_t e = open == std::string_view::npos ? n : s.find(close, open);
            e = e == std::string_view::npos ? n : e + close.size();
            // The range leaves out the opening and the closing quote, which stay in the text.
            blank(i + 1, e - 1);
            i = e;
        } else if (c == '"' || c == '\'') {
            // A quote after a digit run is a digit separator (1'000), not a character literal.
            if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
                // Goes back to the start of the token to see what it is. In 0xFF'FF it begins with
                // a digit, so the quote separates digits; in u8'a' it begins with 'u', so the
                // quote opens a literal although an 8 stands before it.
                std::size_t b = i;
                while (b > 0 && (IsWord(s[b - 1]) || s[b - 1] == '\'')) --b;
                if (std::isdigit(static_cast<unsigned char>(s[b]))) {
                    ++i;
                    continue;
                }
            }
            std::size_t e = i + 1;
            while (e < n && s[e] != c && s[e] != '\n') e += s[e] == '\\' ? 2 : 1;
            // For "a\"b" the scan above steps over the backslash and the quote together and stops
            // at the last quote. A literal left open ends at its line break, so it cannot swallow
            // the rest of the file.
            blank(i + 1, std::min(e, n));
            i = e + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Returns a copy of its own; text of nothing but blanks gives an empty string.
std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// The header without its template parameter lists ("template <class T> struct X" reads "struct X").
std::string WithoutTemplateLists(std::string h) {
    std::size_t at = 0;
    while ((at = h.find("template", at)) != std::string::npos) {
        std::size_t k = at + 8;
        // Part of a longer name, such as my_template, is not the keyword.
        if ((at > 0 && IsWord(h[at - 1])) || (k < h.size() && IsWord(h[k]))) {
            at = k;
            continue;
        }
        while (k < h.size() && std::isspace(static_cast<unsigned char>(h[k]))) ++k;
        // Without a '<' there is no parameter list to remove, and the word stays.
        if (k >= h.size() || h[k] != '<') {
            at = k;
            continue;
        }
        // Counts nested brackets, so that in "template <template <class> class C>" the inner '>'
        // does not end the list.
        int depth = 0;
        std::size_t e = k;
        for (; e < h.size(); ++e) {
            if (h[e] == '<') ++depth;
            if (h[e] == '>' && --depth == 0) break;
        }
        // The search goes on from the same place, so a second list directly behind the first is
        // removed too. A list that is never closed takes the rest of the header with it.
        h.erase(at, std::min(e + 1, h.size()) - at);
    }
    return h;
}

// Matches whole words only: "class" is not found in "classify", but the search goes on and may
// find it further along.
bool HasWord(std::string_view h, std::string_view word) {
    for (std::size_t at = h.find(word); at != std::string_view::npos; at = h.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !IsWord(h[at - 1])) && (end >= h.size() || !IsWord(h[end]))) return true;
    }
    return false;
}

// The first '(' outside parentheses and angle brackets, and the last ')' closing at the top.
struct Parens {
    // npos stands for "none found"; callers test for it before using either position.
    std::size_t first = std::string::npos, lastClose = std::string::npos;
};
Parens TopParens(std::string_view h) {
    Parens p;
    int depth = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
        if (h[k] == '(') {
            if (depth == 0 && p.first == std::string::npos) p.first = k;
            ++depth;
        } else if (h[k] == ')') {
            // Overwritten each time the depth comes back to 0, so the last one stays. In "int
            // F(int (*g)(int)) const" the inner pairs do not count, and what follows lastClose is
            // " const".
            if (--depth == 0) p.lastClose = k;
        }
    }
    return p;
}

// An '=' at the top of the header (an initialised variable), not a comparison nor an operator's name.
bool Assigns(std::string_view h) {
    int depth = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
        const char c = h[k];
        // An '=' inside brackets is a default argument or a lambda's capture, as in "f(int a =
        // 1)", and does not make the header a variable.
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (c != '=' || depth != 0) continue;
        const char before = k > 0 ? h[k - 1] : ' ', after = k + 1 < h.size() ? h[k + 1] : ' ';
        // Looking at both neighbours rejects either half of "==", and the '=' of "!=", "<=" and
        // ">=" as well.
        if (after == '=' || before == '=' || before == '!' || before == '<' || before == '>') continue;
        const std::string head = Trim(h.substr(0, k));
        // In "T& operator=(const T&)" or "operator+=" the '=' belongs to the name, so the search
        // goes on behind it.
        if (head.ends_with("operator") || head.ends_with("operator+") || head.ends_with("operator-") ||
            head.ends_with("operator*") || head.ends_with("operator/"))
            continue;
        return true;
    }
    return false;
}

// What follows a function's parameters before its body.
bool IsFunctionTail(const std::string& tail) {
    // Accepts qualifiers, a trailing return type, a requires clause or an initialiser list. The
    // ':' must not be followed by another, so that "::" does not pass for the start of a list.
    // Being static, the expression is built once only.
    static const std::regex kTail(
        R"(^((const|volatile|noexcept|override|final|mutable|constexpr|try|&|&&|\s)*|\s*->.*|.*\brequires\b.*|\s*(noexcept\s*)?:[^:].*)$)");
    return std::regex_match(tail, kTail);
}

// A constructor's initialiser list after its parameters: ": a_(a), b_{b}".
bool StartsInitList(const std::string& tail) {
    static const std::regex kInitList(R"(^\s*(noexcept\s*)?:[^:].*$)");
    return std::regex_match(tail, kInitList);
}

// The name written before the parameters: a qualified name, a destructor or an operator.
std::string NameBefore(std::string_view h, std::size_t paren) {
    std::string head = Trim(h.substr(0, paren));
    const std::size_t op = head.rfind("operator");
    // Only symbols may stand between the word and the parameters, and the word must not be the end
    // of a longer name. Other headers go on to the plain name below.
    if (op != std::string::npos && (op == 0 || !IsWord(head[op - 1])) &&
        head.find_first_not_of(" +-*/%^&|~!=<>[](),", op + 8) == std::string::npos) {
        // Takes in the qualification too, so that the name reads "Vec3::operator+" and not just
        // the operator.
        std::size_t b = op;
        while (b > 0 && (IsWord(head[b - 1]) || head[b - 1] == ':')) --b;
        std::string name = head.substr(b);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        // "operator()" has its parentheses before the parameters.
        if (name.ends_with("operator")) {
            // In "Less::operator()(int a)" the first parenthesis belongs to the name. The text up
            // to the next ')' is then just "()", and it is put back onto the name.
            const std::size_t close = h.find(')', paren);
            if (close != std::string_view::npos && Trim(h.substr(paren, close - paren + 1)) == "()") name += "()";
        }
        return name;
    }
    std::size_t e = head.size();
    // Steps back over the template arguments to their opening '<': for "void f<int>" e moves from
    // 11 to 6, and the name read before it is "f".
    while (e > 0 && head[e - 1] == '>') {  // a template's arguments: f<int>(...)
        int depth = 0;
        while (e > 0) {
            --e;
            if (head[e] == '>') ++depth;
            if (head[e] == '<' && --depth == 0) break;
        }
    }
    std::size_t b = e;
    while (b > 0 && (IsWord(head[b - 1]) || head[b - 1] == ':' || head[b - 1] == '~')) --b;
    return head.substr(b, e - b);
}

// A lambda's introducer and parameters end just before the brace at `brace`: "[...] (...) mutable -> T {".
bool LambdaBefore(const std::string& code, std::size_t from, std::size_t brace) {
    // Looks for the last ']' before the brace; one that lies before `from` belongs to something
    // else.
    const std::size_t close = code.rfind(']', brace);
    if (close == std::string::npos || close < from) return false;
    // Between ']' and the brace there may be only parameters, specifiers and a return type. No
    // brace or semicolon is let through, so the match cannot run across another statement.
    static const std::regex kBetween(R"(^\s*(\([^{};]*\))?\s*((mutable|constexpr|noexcept)\s*)*(->[^{};]*)?\s*$)");
    if (!std::regex_match(code.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                          code.begin() + static_cast<std::ptrdiff_t>(brace), kBetween))
        return false;
    // Walks back to the matching '[', counting depth because a capture may hold brackets itself,
    // as in "[x = a[0]]".
    int depth = 0;
    std::size_t open = close + 1;
    while (open > from) {
        --open;
        if (code[open] == ']') ++depth;
        if (code[open] == '[' && --depth == 0) break;
    }
    if (depth != 0) return false;
    std::size_t b = open;
    while (b > from && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    // Nothing stands before the introducer, as with a lambda that is the first entry of a table.
    if (b == from) return true;
    const char before = code[b - 1];
    // An array looks the same up to here: in "int a[3] {1, 2}" a ']' also comes before the brace.
    // There a name precedes the '[', while a lambda follows an operator, a comma, an opening
    // bracket or, below, the word return.
    if (std::string_view("=(,{:?&|!").find(before) != std::string_view::npos) return true;
    return b >= 6 && code.compare(b - 6, 6, "return") == 0 && (b == 6 || !IsWord(code[b - 7]));
}

// What a brace opens. Scope holds declarations, and the file itself counts as one; Data is an
// enum's list or an initialiser; Function is a body to be measured; Block is any brace within such
// a body, which belongs to its length.
enum class Kind { Scope, Data, Function, Block };

// One brace not yet closed. Only a Function is given a name, and its position supplies the line at
// which the body starts.
struct Open {
    Kind kind;
    std::size_t at;       // the brace
    std::size_t segment;  // Scope only: where the declaration being read began
    std::string name;
};

}  // namespace

// Makes a single pass over the blanked text. An opening brace pushes an entry, a closing one pops
// it, and a popped Function is recorded with its length. The order of the tests on an opening
// brace matters, since an earlier one takes cases that a later one would class wrongly.
Reading Functions(std::string_view source) {
    const std::string code = CodeOnly(source);
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t k = 0; k < code.size(); ++k)
        if (code[k] == '\n') lineStarts.push_back(k + 1);
    auto lineOf = [&](std::size_t at) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
    };

    Reading reading;
    // The bottom entry stands for the file and is never popped, so stack.back() is valid
    // throughout.
    std::vector<Open> stack{{Kind::Scope, 0, 0, ""}};
    std::vector<std::size_t> dataFrom;  // where each open data brace's contents begin
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // A push may move the stack's storage and leave this reference dangling, so top must not
        // be used after pushing or popping.
        Open& top = stack.back();
        const bool inFunction = top.kind == Kind::Function || top.kind == Kind::Block;
        // Only in a scope does a semicolon end a declaration; those inside bodies say nothing
        // about the next header.
        if (c == ';' && top.kind == Kind::Scope) {
            top.segment = i + 1;
        } else if (c == '{') {
            // Everything inside a body is a plain block, lambdas and local classes included, so
            // their lines count for the enclosing function alone.
            if (inFunction) {
                stack.push_back({Kind::Block, i, 0, ""});
                continue;
            }
            const std::size_t from = top.kind == Kind::Scope ? top.segment : top.at + 1;
            // Comes before the test for data, so that a lambda in a table is measured and not
            // taken for a nested initialiser.
            if (LambdaBefore(code, from, i)) {
                stack.push_back({Kind::Function, i, 0, "lambda"});
                continue;
            }
            if (top.kind == Kind::Data) {
                stack.push_back({Kind::Data, i, 0, ""});
                continue;
            }
            std::string header = code.substr(top.segment, i - top.segment);
            // Turns line breaks into spaces, because '.' in the expressions that judge the tail
            // does not match a line break, and headers often run over several lines.
            std::replace_if(
                header.begin(), header.end(), [](char h) { return std::isspace(static_cast<unsigned char>(h)); }, ' ');
            // Otherwise the "class" in "template <class T> T Max(T a)" would make the function
            // look like a class.
            header = WithoutTemplateLists(header);
            const Parens parens = TopParens(header);
            // Keywords are looked for only before the parameters, so "void f(struct stat* s)"
            // remains a function. Without parentheses first is npos and this is the whole header.
            const std::string beforeParens = header.substr(0, parens.first);
            // Tested before the scopes, because "enum class" contains the word class but holds no
            // declarations.
            if (HasWord(beforeParens, "enum")) {
                stack.push_back({Kind::Data, i, 0, ""});
            } else if (HasWord(beforeParens, "namespace") || HasWord(beforeParens, "class") ||
                       HasWord(beforeParens, "struct") || HasWord(beforeParens, "union") ||
                       (HasWord(header, "extern") && parens.first == std::string::npos)) {
                stack.push_back({Kind::Scope, i, i + 1, ""});
            } else if (parens.first != std::string::npos && parens.lastClose != std::string::npos && !Assigns(header) &&
                       IsFunctionTail(header.substr(parens.lastClose + 1))) {
                // A brace right after a name inside a constructor's initialiser list initialises a member.
                std::size_t b = i;
                while (b > top.segment && std::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
                // In "A(int a) : b_{a} {" the first brace follows a name and the tail " : b_"
                // begins a list, so it is data. The second follows '}', so it opens the body, and
                // the header still starts at A because closing data leaves the segment alone.
                const bool member = b > top.segment && (IsWord(code[b - 1]) || code[b - 1] == '>') &&
                                    StartsInitList(header.substr(parens.lastClose + 1));
                if (member) stack.push_back({Kind::Data, i, 0, ""});
                else stack.push_back({Kind::Function, i, 0, NameBefore(header, parens.first)});
            } else {
                stack.push_back({Kind::Data, i, 0, ""});
            }
        } else if (c == '}') {
            // Only the file's own entry is left, so there is nothing to pop. The reading stops
            // here but keeps the functions recorded so far.
            if (stack.size() == 1) {
                reading.problem = "a closing brace at line " + std::to_string(lineOf(i)) + " closes nothing";
                return reading;
            }
            const Open closed = stack.back();
            stack.pop_back();
            if (closed.kind == Kind::Function)
                reading.functions.push_back({closed.name, lineOf(closed.at), lineOf(i) - lineOf(closed.at) + 1});
            // A function's or a scope's end ends the declaration; a variable's initialiser goes on to its ';'
            // and a member's braces to the constructor's body.
            if (closed.kind != Kind::Data && stack.back().kind == Kind::Scope) stack.back().segment = i + 1;
        }
    }
    // Names the innermost brace still open, which may stand well after the place where a closing
    // brace was left out.
    if (stack.size() != 1)
        reading.problem = "the brace at line " + std::to_string(lineOf(stack.back().at)) + " is never closed";
    // Being stable, the sort keeps bodies that open on the same line in the order they were
    // recorded.
    std::stable_sort(reading.functions.begin(), reading.functions.end(),
                     [](const Function& a, const Function& b) { return a.line < b.line; });
    return reading;
}

std::vector<LongFunction> LongFunctions(const fs::path& rootGiven, int limit) {
    fs::path root = rootGiven.lexically_normal();
    // A root given as "src/" has an empty last part. Dropping it lets the comparison with
    // parent_path below recognise the folders directly under the root.
    if (!root.has_filename()) root = root.parent_path();
    static const std::set<std::string> kExtensions{".h", ".hh", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    static const std::set<std::string> kNotProduction{"tests", "bench", "fuzz", "build"};
    std::vector<std::string> sources;
    std::error_code ec;
    const fs::recursive_directory_iterator end;
    // Uses error codes in place of exceptions: a root that cannot be opened gives an empty list,
    // and an error on the way ends the walk with the files found so far.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory(ec)) {
            // Hidden folders and CMake build trees are left out at any depth, but the names in
            // kNotProduction only directly below the root, so a folder such as kit/tests is still
            // read.
            const bool skipped = name.starts_with('.') || fs::exists(p / "CMakeCache.txt", ec) ||
                                 (p.parent_path() == root && kNotProduction.contains(name));
            // Must be called before the iterator moves on, as that is when it would enter the
            // folder.
            if (skipped) it.disable_recursion_pending();
        } else if (it->is_regular_file(ec) && kExtensions.contains(p.extension().string())) {
            // Stored relative to the root and with forward slashes, so the report reads the same
            // on every platform.
            sources.push_back(p.lexically_relative(root).generic_string());
        }
    }
    // The order in which a directory is walked is unspecified; sorting keeps the report the same
    // from run to run.
    std::sort(sources.begin(), sources.end());

    std::vector<LongFunction> found;
    for (const std::string& file : sources) {
        std::ifstream in(root / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const Reading reading = Functions(text.str());
        // Listed whatever the limit is, ahead of any long functions that were read from the same
        // file.
        if (!reading.problem.empty()) found.push_back({file, reading.problem, 0});
        // A body of exactly `limit` lines passes: with a limit of 60, one of 60 lines is not
        // listed and one of 61 is.
        for (const Function& f : reading.functions)
            if (f.lines > limit) found.push_back({file + ":" + std::to_string(f.line), f.name, f.lines});
    }
    return found;
}

}  // namespace drev::lengths
