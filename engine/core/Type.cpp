/*
 * Holds the process-wide table of component types and turns field values into text. TypeOf adds a
 * finished TypeInfo under its name; lookups then go from the name to the TypeInfo and on to its
 * fields and operations, with nullptr for an unknown name. ThrowKind uses both text functions to
 * say which kind was wanted and what came instead.
 */
#include "engine/core/Type.h"

#include <cstring>
#include <map>

#include "engine/core/GameObject.h"

namespace drev {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    // Created on first use, so a registration during static initialisation finds it ready. The
    // transparent comparator lets Find search by string_view without building a string.
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::Op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const OpInfo* TypeInfo::OpByMember(const void* bytes, std::size_t size) const {
    for (auto& o : ops)
        if (o.memberBytes.size() == size && std::memcmp(o.memberBytes.data(), bytes, size) == 0) return &o;
    return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

// Keeps the pointer, not a copy, so t must outlive the table. A second type of the same name
// replaces the first.
void TypeInfo::Add(const TypeInfo* t) { registry()[t->name] = t; }

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : registry()) out.push_back(t);
    return out;
}

namespace detail {

std::string KindName(const Value& v) {
    // The cases follow the order of the alternatives in Value, so a change there must be made here
    // too; 3 and 4 are float and double.
    switch (v.index()) {
        case 0: return "nothing";
        case 1: return "a boolean";
        case 2: return "an integer";
        case 3:
        case 4: return "a number";
        case 5: return "a text";
        case 6: return "a vector";
        case 7: return "a colour";
        case 8: return "an object";
        default: return "a component";
    }
}

void ThrowKind(const char* wanted, const Value& got) {
    throw BindingError(std::string("expected ") + wanted + ", got " + KindName(got) + " (" + Describe(got) + ")");
}

}  // namespace detail

std::string Describe(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return num(f); }
        std::string operator()(double d) const { return num(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& p) const { return num(p.x) + "," + num(p.y) + "," + num(p.z); }
        std::string operator()(const Color& c) const {
            return num(c.r) + "," + num(c.g) + "," + num(c.b) + "," + num(c.a);
        }
        std::string operator()(const Ref<GameObject>& r) const { return r ? r->path() : "none"; }
        std::string operator()(const Ref<Component>& r) const {
            return r ? r->type().name + " on " + (r->gameObject() ? r->gameObject()->path() : r->name()) : "none";
        }
        static std::string num(double d) {
            char buf[64];
            // At most six significant digits: 0.5 gives 0.5, and 1234567 gives 1.23457e+06.
            std::snprintf(buf, sizeof buf, "%g", d);
            return buf;
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace drev
