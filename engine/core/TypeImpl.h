/*
 * Turns a component class into a TypeInfo through which its fields and operations are reached as
 * Values. TypeOf builds the record on its first call: it hands a TypeBuilder to T::Describe, and
 * the builder stores lambdas that hold the member pointers. Later those lambdas cast the Component
 * to T without a check, so the caller must pair a record with a component of its own type.
 * FromValue converts what comes in and ToValue what goes out; a C++ type they don't know fails to
 * compile, while a Value of the wrong kind ends in ThrowKind.
 */
#pragma once

// Template bodies of the type registration, for the .cpp that registers a type: it defines the type's Describe
// and instantiates its registration once, at global scope:
//
//     DREV_REGISTER_TYPE(drev::game::Score);
//
// Every other file sees only the declaration of TypeOf<T> (engine/core/Type.h).

#include <cstring>
#include <tuple>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace drev {

namespace detail {

template <class F>
FieldKind KindOf() {
    // The order matters for references: Ref<GameObject> is tested before the general IsRef branch,
    // which would otherwise report it as Component.
    if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<F, double>) return FieldKind::Double;
    else if constexpr (std::is_same_v<F, std::string>) return FieldKind::Text;
    else if constexpr (std::is_enum_v<F>) return FieldKind::Enum;
    else if constexpr (std::is_same_v<F, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<F, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<F, Ref<GameObject>>) return FieldKind::Object;
    else if constexpr (IsRef<F>::value) return FieldKind::Component;
    else static_assert(sizeof(F) == 0, "unsupported field type");
}

[[noreturn]] void ThrowKind(const char* wanted, const Value& got);

template <class F>
F FromValue(const Value& v) {
    if constexpr (std::is_same_v<F, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        ThrowKind("a boolean", v);
    } else if constexpr (std::is_same_v<F, int>) {
        // Only an int is taken, so a float 2.0 is refused rather than cut to 2.
        if (auto* i = std::get_if<int>(&v)) return *i;
        ThrowKind("an integer", v);
    } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
        // The stored number may be of another kind than the field: int 3 becomes 3.0f, and a
        // double given to a float field is rounded to float.
        if (auto* i = std::get_if<int>(&v)) return static_cast<F>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<F>(*f);
        if (auto* d = std::get_if<double>(&v)) return static_cast<F>(*d);
        ThrowKind("a number", v);
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        ThrowKind("a text", v);
    } else if constexpr (std::is_enum_v<F>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<F>(*i);
        if constexpr (kHasEnumNames<F>) {
            if (auto* s = std::get_if<std::string>(&v)) {
                // The position in the list is the value: with names A, B, C the text "C" gives 2.
                // The enumerators must therefore run from 0 without gaps, in the order of the
                // names.
                int n = 0;
                for (auto name : EnumNames<F>::names) {
                    if (name == *s) return static_cast<F>(n);
                    ++n;
                }
            }
        }
        ThrowKind("a value of the enumeration", v);
    } else if constexpr (std::is_same_v<F, Vec3>) {
        if (auto* p = std::get_if<Vec3>(&v)) return *p;
        ThrowKind("a vector", v);
    } else if constexpr (std::is_same_v<F, Color>) {
        if (auto* p = std::get_if<Color>(&v)) return *p;
        ThrowKind("a colour", v);
    } else if constexpr (std::is_same_v<F, Ref<GameObject>>) {
        if (auto* p = std::get_if<Ref<GameObject>>(&v)) return *p;
        // An empty Value clears the reference.
        if (std::holds_alternative<std::monostate>(v)) return nullptr;
        ThrowKind("an object", v);
    } else if constexpr (IsRef<F>::value) {
        if (auto* p = std::get_if<Ref<Component>>(&v)) return p->template As<typename IsRef<F>::target>();
        if (std::holds_alternative<std::monostate>(v)) return nullptr;
        ThrowKind("a component", v);
    } else {
        static_assert(sizeof(F) == 0, "unsupported value type");
    }
}

template <class F>
std::vector<std::string> EnumNameList() {
    std::vector<std::string> out;
    // An enumeration without EnumNames gives an empty list; its kind is still Enum, and FromValue
    // then takes integers only.
    if constexpr (std::is_enum_v<F> && kHasEnumNames<F>)
        for (auto n : EnumNames<F>::names) out.emplace_back(n);
    return out;
}

// The name of the component type a reference field (or array of them) refers to. By name: naming the
// referenced type's registration here could recurse into the registration being built.
template <class F>
std::string RefTypeName() {
    if constexpr (IsVector<F>::value) {
        return RefTypeName<typename IsVector<F>::element>();
    } else if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::target;
        if constexpr (requires { Target::kTypeName; }) return Target::kTypeName;
    }
    return {};
}

// Remaps a reference (or each reference of a vector) held in a field of a copy.
template <class F>
void RemapField(F& f, const RefRemap& remap) {
    if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::target;
        // An empty reference stays as it is and never reaches remap. The others go to remap as
        // Ref<Object> and come back as the field's own type.
        if (f.identity()) f = remap(Ref<Object>(f)).template As<Target>();
    } else if constexpr (IsVector<F>::value) {
        for (auto& e : f) RemapField(e, remap);
    }
}

template <class Tuple, std::size_t... I>
Tuple ArgsFrom([[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
    // args is indexed without a check, so the caller must have compared its size with the tuple's
    // first.
    return Tuple(FromValue<std::tuple_element_t<I, Tuple>>(args[I])...);
}

}  // namespace detail

template <class T>
template <class F>
void TypeBuilder<T>::add(std::string name, F T::*member, bool readOnly) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = readOnly;
    if constexpr (detail::IsVector<F>::value) {
        using E = typename detail::IsVector<F>::element;
        // For a vector, kind and enumNames describe the element. An array gets get and size but no
        // set, even when readOnly is false, so test set before calling it.
        f.kind = detail::KindOf<E>();
        f.isArray = true;
        f.enumNames = detail::EnumNameList<E>();
        f.get = [member](const Component& c, std::size_t i) {
            const F& vec = static_cast<const T&>(c).*member;
            // vector's operator[] does no check of its own. With three elements, index 2 is read
            // and index 3 throws.
            if (i >= vec.size()) throw BindingError("index " + std::to_string(i) + " is past the end");
            return detail::ToValue<E>(vec[i]);
        };
        f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
    } else {
        f.kind = detail::KindOf<F>();
        f.enumNames = detail::EnumNameList<F>();
        f.get = [member](const Component& c, std::size_t) {
            return detail::ToValue<F>(static_cast<const T&>(c).*member);
        };
        if (!readOnly)
            f.set = [member](Component& c, const Value& v) { static_cast<T&>(c).*member = detail::FromValue<F>(v); };
    }
    // Takes the whole field type, since RefTypeName unwraps a vector itself.
    f.refTypeName = detail::RefTypeName<F>();
    // Read-only fields and arrays of references are remapped too, because a copied component
    // starts with the original's references whoever may set them. Properties go through a getter,
    // with no member to rewrite, and add no remapper.
    if (f.kind == FieldKind::Object || f.kind == FieldKind::Component)
        info_.remappers.push_back(
            [member](Component& c, const RefRemap& remap) { detail::RemapField(static_cast<T&>(c).*member, remap); });
    info_.fields.push_back(std::move(f));
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, R (T::*fn)(A...)) {
    OpInfo o;
    o.name = std::move(name);
    o.arity = sizeof...(A);
    // Decayed types are used, so a const std::string& parameter is described, and later converted,
    // as a plain std::string.
    o.params = {detail::KindOf<std::decay_t<A>>()...};
    o.paramEnumNames = {detail::EnumNameList<std::decay_t<A>>()...};
    o.memberBytes = detail::MemberBytes(fn);
    o.invoke = [fn, opName = o.name](Component& c, std::span<const Value> args) {
        // Must come before ArgsFrom, which reads one Value for each parameter.
        if (args.size() != sizeof...(A))
            throw BindingError(opName + " takes " + std::to_string(sizeof...(A)) + " argument(s), not " +
                               std::to_string(args.size()));
        using Tuple = std::tuple<std::decay_t<A>...>;
        // All arguments are converted before the call, so a wrong kind throws with the operation
        // not yet begun.
        Tuple values = detail::ArgsFrom<Tuple>(args, std::index_sequence_for<A...>{});
        T& self = static_cast<T&>(c);
        if constexpr (std::is_same_v<R, Routine>) {
            // Calling a routine only creates it, suspended at its start; StartCoroutine makes it
            // run. The values tuple ends with this call, so a routine operation must take its
            // parameters by value to use them after a wait.
            self.StartCoroutine(std::apply([&](auto&&... a) { return (self.*fn)(a...); }, values));
        } else {
            std::apply([&](auto&&... a) { (self.*fn)(a...); }, values);
        }
    };
    info_.ops.push_back(std::move(o));
    return *this;
}

template <class T>
const TypeInfo& TypeOf() {
    // Built once and kept at one address for the rest of the run, which lets TypeInfo::Add take a
    // pointer. Describe must not call TypeOf for the same T, as that would re-enter this
    // initialisation.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = T::kTypeName;
        // The formatter would write `TypeBuilder<T> & b`.
        // clang-format off
        if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
            // clang-format on
            TypeBuilder<T> b(t);
            T::Describe(b);
        }
        // For an abstract or non-copyable type clone stays empty, and create below stays null
        // without a default constructor, so both need a test before use.
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
            t.clone = [](const Component& c) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(c));
            };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = []() -> std::shared_ptr<Component> { return std::make_shared<T>(); };
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // The type of &T::Start names the class that declares Start. If T merely inherits it
            // from Behaviour the types match and the flag is false; an override in T, or in a
            // class between, makes them differ and the flag true.
            t.hasStart = !std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>;
            t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
            t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
            t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        }
        return t;
    }();
    // A second static makes Add run once, after info is complete; the comma expression only
    // supplies a value to initialise it with.
    static const bool added = (TypeInfo::Add(&info), true);
    (void)added;
    return info;
}

}  // namespace drev

// The one instantiation of a component type's registration (see above).
#define DREV_REGISTER_TYPE(...) template const drev::TypeInfo& drev::TypeOf<__VA_ARGS__>()
