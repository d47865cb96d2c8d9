#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"

namespace drev {

class Component;
class Routine;
struct TypeInfo;

// An unknown type, field or operation, or a value of the wrong kind: a mistake in a scene binding or a
// script, reported at once.
class BindingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Names of an enumeration's values, in order of their integer values from 0.
template <class E>
struct EnumNames;  // specialise: static constexpr std::array<std::string_view, N> names{...};

enum class FieldKind { Bool, Int, Float, Double, Text, Enum, Vec3, Color, Object, Component };

struct FieldInfo {
    std::string name;
    FieldKind kind{};
    bool readOnly = false;
    bool isArray = false;
    std::vector<std::string> enumNames;  // Enum only
    std::string refTypeName;             // Component only: the referenced type's name, when it has one
    std::function<Value(const Component&, std::size_t)> get;  // index ignored for scalars
    std::function<std::size_t(const Component&)> size;        // arrays
    std::function<void(Component&, const Value&)> set;        // scalars, writable fields only
};

struct OpInfo {
    std::string name;
    std::size_t arity = 0;
    std::vector<FieldKind> params;                         // the kind of each argument
    std::vector<std::vector<std::string>> paramEnumNames;  // per argument, for enumerations
    std::function<void(Component&, std::span<const Value>)> invoke;
    // The member pointer's bytes, so that Invoke(&T::f, ...) can find its name.
    std::vector<unsigned char> memberBytes;
};

// Maps references inside a copied tree to their copies.
using RefRemap = std::function<Ref<Object>(const Ref<Object>&)>;

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    // A new default-made component (AddComponent): made where the type is registered, not at each call.
    std::shared_ptr<Component> (*create)() = nullptr;
    std::function<bool(const Component*)> isInstance;
    std::vector<std::function<void(Component&, const RefRemap&)>> remappers;
    bool hasStart = false, hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;

    const FieldInfo* Field(std::string_view n) const;
    const OpInfo* Op(std::string_view n) const;
    const OpInfo* OpByMember(const void* bytes, std::size_t size) const;

    // Every registered type by name.
    static const TypeInfo* Find(std::string_view name);
    static void Add(const TypeInfo* t);
    static std::vector<const TypeInfo*> All();
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};

// One requirement on one line (the formatter would spread it over three).
// clang-format off
template <class T>
constexpr bool kHasEnumNames = requires { EnumNames<T>::names; };
// clang-format on

template <class F>
FieldKind KindOf();
template <class F>
std::vector<std::string> EnumNameList();
template <class F>
std::string RefTypeName();

template <class F>
Value ToValue(const F& v) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, float> ||
                  std::is_same_v<F, double> || std::is_same_v<F, std::string> || std::is_same_v<F, Vec3> ||
                  std::is_same_v<F, Color> || std::is_same_v<F, Ref<GameObject>>)
        return Value(v);
    else if constexpr (std::is_enum_v<F>) return Value(static_cast<int>(v));
    else if constexpr (IsRef<F>::value) return Value(Ref<Component>(v));
    else static_assert(sizeof(F) == 0, "unsupported field type");
}

// Converts a value to a field or argument type, widening numbers; throws BindingError otherwise.
template <class F>
F FromValue(const Value& v);

std::string KindName(const Value& v);

template <class M>
std::vector<unsigned char> MemberBytes(M m) {
    std::vector<unsigned char> bytes(sizeof(M));
    std::memcpy(bytes.data(), &m, sizeof(M));
    return bytes;
}

}  // namespace detail

// Handed to a component type's Describe() to register its fields and operations.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field that scenes, the driver and tests may set.
    // Members of a base class register too (C is T or one of its bases).
    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), static_cast<F T::*>(member), false);
        return *this;
    }
    // State that the game's behaviour turns on, readable by scenarios, never set from outside.
    template <class F, class C>
    TypeBuilder& readOnly(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), static_cast<F T::*>(member), true);
        return *this;
    }
    // A field read through a getter (a property).
    template <class F>
    TypeBuilder& property(std::string name, F (T::*getter)() const) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::KindOf<std::decay_t<F>>();
        f.enumNames = detail::EnumNameList<std::decay_t<F>>();
        f.refTypeName = detail::RefTypeName<std::decay_t<F>>();
        f.readOnly = true;
        f.get = [getter](const Component& c, std::size_t) {
            return detail::ToValue<std::decay_t<F>>((static_cast<const T&>(c).*getter)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (the setter may keep the value in range).
    template <class F, class S>
    TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(S)) {
        property(std::move(name), getter);
        FieldInfo& f = info_.fields.back();
        f.readOnly = false;
        f.set = [setter](Component& c, const Value& v) {
            (static_cast<T&>(c).*setter)(detail::FromValue<std::decay_t<S>>(v));
        };
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...));

private:
    template <class F>
    void add(std::string name, F T::*member, bool readOnly);

    TypeInfo& info_;
};

// The registration of a component type: built once from T::Describe, then findable by name. Only declared
// here: each type's registration is compiled once, in the .cpp that registers it (DREV_REGISTER_TYPE in
// engine/core/TypeImpl.h), so a file that adds or finds components compiles none of it.
template <class T>
const TypeInfo& TypeOf();

}  // namespace drev
