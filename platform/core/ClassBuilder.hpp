#pragma once
// Describing a published class, in its source file:
//
//   PLATFORM_CLASS_INFO(FXButton) {
//     c.Property(L"Text", &FXButton::GetText, &FXButton::SetText);          // std::wstring
//     c.Property(L"Checked", &FXButton::GetChecked, &FXButton::SetChecked, false);
//     c.Property(L"ButtonKind", &FXButton::GetButtonKind, &FXButton::SetButtonKind, FXButtonKind::Normal);
//     c.Color(L"Color", &FXButton::GetColor, &FXButton::SetColor, clBtnFace);
//     c.Object(L"CustomColors", &FXButton::GetCustomColors);                 // owned sub-object
//     c.Property(L"PopupMenu", &FXButton::GetPopupMenu, &FXButton::SetPopupMenu);  // reference
//     c.Event(L"OnClick", &FXButton::OnClick);
//   }
//   PLATFORM_CLASS_INFO(TUninstaller) {                  // a form publishes its parts
//     c.Field(L"Button1", &TUninstaller::Button1);
//     c.Method(L"Button1Click", &TUninstaller::Button1Click);
//   }
//
// Getters and setters may be member functions (const or not) or data members; a setter of
// nullptr makes the property read-only (shown, never stored). Value types: bool, integers,
// floating point, std::wstring, scoped enumerations with PLATFORM_ENUM, Set<E>, pointers to
// components (pictures and graphics: platform/streaming/PictureProperty.hpp). Scalars are
// stored when they differ from the default (the value type's zero unless given). Integers out
// of the type's range are refused with EPropertyError.
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Component.hpp"
#include "platform/core/Set.hpp"

// Defines StaticClass() and opens the body of Publish(c) for a class declared with PLATFORM_CLASS.
#define PLATFORM_CLASS_INFO(Self)                                                                      \
  const ::platform::TClass& Self::StaticClass() {                                                      \
    static const ::platform::TClass info(L"" #Self, &inherited::StaticClass(),                         \
                                         ::platform::FactoryFor<Self>(), [](::platform::TClass& cls) { \
                                           ::platform::TClassBuilder<Self> builder(cls);               \
                                           Self::Publish(builder);                                     \
                                         });                                                           \
    return info;                                                                                       \
  }                                                                                                    \
  void Self::Publish([[maybe_unused]] ::platform::TClassBuilder<Self>& c)

namespace platform {

template <typename T>
TClass::TFactory FactoryFor() {
  if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>)
    return [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  else
    return nullptr;
}

namespace detail {
template <typename V>
struct IsSet : std::false_type {};
template <typename E>
struct IsSet<Set<E>> : std::true_type {
  using Member = E;
};
template <typename P>
concept ComponentPointer = std::is_pointer_v<P> && std::is_base_of_v<TComponent, std::remove_pointer_t<P>>;
}  // namespace detail

template <typename T>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClass& Class) : FClass(Class) {}

  template <typename G>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, T&>>;

  template <typename G, typename S, typename V = ValueOf<G>>
  TPropInfo& Property(std::wstring Name, G Getter, S Setter, std::type_identity_t<V> Default = V{}) {
    TPropInfo& p = Add(std::move(Name));
    p.Default = ToValue<V>(Default);
    p.Get = {&GetThunk<G, V>, Getter};
    if constexpr (!std::is_null_pointer_v<S>) p.Set = {&SetThunk<S, V>, Named<S>{Setter, &p.Name}};
    if constexpr (std::is_same_v<V, bool>) {
      p.Kind = TTypeKind::Boolean;
    } else if constexpr (std::is_enum_v<V>) {
      p.Kind = TTypeKind::Enumeration;
      p.Enum = &EnumTypeInfo(V{});
    } else if constexpr (detail::IsSet<V>::value) {
      p.Kind = TTypeKind::Set;
      p.Enum = &EnumTypeInfo(typename detail::IsSet<V>::Member{});
    } else if constexpr (std::is_integral_v<V>) {
      p.Kind = TTypeKind::Integer;
    } else if constexpr (std::is_floating_point_v<V>) {
      p.Kind = TTypeKind::Float;
    } else if constexpr (std::is_same_v<V, std::wstring>) {
      p.Kind = TTypeKind::String;
    } else if constexpr (detail::ComponentPointer<V>) {
      p.Kind = TTypeKind::Component;
      p.Class = &std::remove_pointer_t<V>::StaticClass;
    } else {
      static_assert(sizeof(V) == 0, "unsupported published property type");
    }
    return p;
  }

  // A colour: an integer property that descriptions show in hexadecimal.
  template <typename G, typename S, typename V = ValueOf<G>>
  TPropInfo& Color(std::wstring Name, G Getter, S Setter, std::type_identity_t<V> Default = V{}) {
    TPropInfo& p = Property<G, S, V>(std::move(Name), Getter, Setter, Default);
    p.Kind = TTypeKind::Color;
    return p;
  }

  // A sub-object the instance owns (never null while the instance lives); its own
  // published properties are stored as Name.Property.
  template <typename G>
  TPropInfo& Object(std::wstring Name, G Getter) {
    using P = std::remove_pointer_t<std::remove_cvref_t<std::invoke_result_t<G, T&>>>;
    TPropInfo& p = Add(std::move(Name));
    p.Kind = TTypeKind::Class;
    p.Class = &P::StaticClass;
    p.GetSubObject = {[](const void* d, TObject& o) -> TObject* {
                        return std::invoke(AccessorData<G>(d), static_cast<T&>(o));
                      },
                      Getter};
    return p;
  }

  // An event: a std::function member, bound by a description to a published method by name.
  template <typename R, typename... A>
  TPropInfo& Event(std::wstring Name, std::function<R(A...)> T::*Member) {
    using F = std::function<R(A...)>;
    TPropInfo& p = Add(std::move(Name));
    p.Kind = TTypeKind::Method;
    p.EventType = typeid(F);
    p.EventAssigned = {[](const void* d, TObject& o) { return static_cast<bool>(static_cast<T&>(o).*AccessorData<F T::*>(d)); },
                       Member};
    p.SetEvent = {[](const void* d, TObject& o, const std::any& handler) {
                    static_cast<T&>(o).*AccessorData<F T::*>(d) = handler.has_value() ? std::any_cast<F>(handler) : F{};
                  },
                  Member};
    return p;
  }

  // A published method that descriptions name as an event handler.
  template <typename C, typename R, typename... A>
  void Method(std::wstring Name, R (C::*Member)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    TMethodInfo m;
    m.Name = std::move(Name);
    m.Type = typeid(std::function<R(A...)>);
    m.Bind = {[](const void* d, TObject& o) -> std::any {
                T* self = &static_cast<T&>(o);
                const auto member = AccessorData<R (C::*)(A...)>(d);
                return std::function<R(A...)>([self, member](A... args) { return (self->*member)(std::forward<A>(args)...); });
              },
              Member};
    FClass.Methods.push_back(std::move(m));
  }

  // A published field: receives the component of that name when a description is read.
  template <typename U>
  void Field(std::wstring Name, U* T::*Member) {
    static_assert(std::is_base_of_v<TComponent, U>);
    TFieldInfo& f = FClass.Fields.emplace_back();
    f.Name = std::move(Name);
    f.Class = &U::StaticClass;
    f.Set = {[](const void* d, TObject& o, TComponent* c) {
               const auto& [member, name] = AccessorData<Named<U* T::*>>(d);
               U* u = dynamic_cast<U*>(c);
               if (c && !u) throw EPropertyError(L"Field " + *name + L" cannot hold a " + c->ClassName());
               static_cast<T&>(o).*member = u;
             },
             Named<U* T::*>{Member, &f.Name}};
  }

  // Data the class writes and reads itself (an item list); stored when Write gives bytes.
  // Write and Read are lambdas without captures, or capturing only member and function pointers.
  template <typename W, typename R>
  TPropInfo& Binary(std::wstring Name, W Write, R Read) {
    TPropInfo& p = Add(std::move(Name));
    p.Kind = TTypeKind::Binary;
    p.WriteData = {[](const void* d, TObject& o) -> std::string { return AccessorData<W>(d)(static_cast<T&>(o)); }, Write};
    p.ReadData = {[](const void* d, TObject& o, std::string_view data) { AccessorData<R>(d)(static_cast<T&>(o), data); },
                  Read};
    return p;
  }

 private:
  // A member pointer with the name its errors give (the table's entry, which stays in place).
  template <typename M>
  struct Named {
    M Member;
    const std::wstring* Name;
  };

  TPropInfo& Add(std::wstring Name) {
    FClass.Properties.emplace_back();
    FClass.Properties.back().Name = std::move(Name);
    return FClass.Properties.back();
  }

  template <typename G, typename V>
  static TValue GetThunk(const void* Data, TObject& o) {
    return ToValue<V>(std::invoke(AccessorData<G>(Data), static_cast<T&>(o)));
  }

  template <typename S, typename V>
  static void SetThunk(const void* Data, TObject& o, const TValue& v) {
    const Named<S>& setter = AccessorData<Named<S>>(Data);
    V value = FromValue<V>(v, *setter.Name);
    if constexpr (std::is_member_object_pointer_v<S>)
      static_cast<T&>(o).*setter.Member = std::move(value);
    else
      std::invoke(setter.Member, static_cast<T&>(o), std::move(value));
  }

  template <typename V>
  static TValue ToValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>)
      return std::int64_t{v ? 1 : 0};
    else if constexpr (std::is_enum_v<V>)
      return static_cast<std::int64_t>(v);
    else if constexpr (detail::IsSet<V>::value)
      return static_cast<std::int64_t>(v.Bits());
    else if constexpr (std::is_integral_v<V>)
      return static_cast<std::int64_t>(v);
    else if constexpr (std::is_floating_point_v<V>)
      return static_cast<double>(v);
    else if constexpr (std::is_same_v<V, std::wstring>)
      return v;
    else if constexpr (detail::ComponentPointer<V>)
      return static_cast<TComponent*>(v);
    else
      return {};
  }

  template <typename V>
  static V FromValue(const TValue& v, const std::wstring& name) {
    auto wrong = [&]() { return EPropertyError(L"Invalid value for property " + name); };
    if constexpr (std::is_same_v<V, bool>) {
      if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
      throw wrong();
    } else if constexpr (std::is_enum_v<V>) {
      auto* i = std::get_if<std::int64_t>(&v);
      if (!i || *i < 0 || *i >= static_cast<std::int64_t>(EnumTypeInfo(V{}).Names.size())) throw wrong();
      return static_cast<V>(*i);
    } else if constexpr (detail::IsSet<V>::value) {
      if (auto* i = std::get_if<std::int64_t>(&v)) return V::FromBits(static_cast<std::uint64_t>(*i));
      throw wrong();
    } else if constexpr (std::is_integral_v<V>) {
      auto* i = std::get_if<std::int64_t>(&v);
      if (!i) throw wrong();
      if constexpr (std::is_unsigned_v<V>) {
        if (*i < 0 || static_cast<std::uint64_t>(*i) > std::numeric_limits<V>::max())
          throw EPropertyError(L"Value " + std::to_wstring(*i) + L" out of range for property " + name);
      } else {
        if (*i < std::numeric_limits<V>::min() || *i > std::numeric_limits<V>::max())
          throw EPropertyError(L"Value " + std::to_wstring(*i) + L" out of range for property " + name);
      }
      return static_cast<V>(*i);
    } else if constexpr (std::is_floating_point_v<V>) {
      if (auto* d = std::get_if<double>(&v)) return static_cast<V>(*d);
      if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<V>(*i);
      throw wrong();
    } else if constexpr (std::is_same_v<V, std::wstring>) {
      if (auto* s = std::get_if<std::wstring>(&v)) return *s;
      throw wrong();
    } else if constexpr (detail::ComponentPointer<V>) {
      auto* c = std::get_if<TComponent*>(&v);
      if (!c) throw wrong();
      if (!*c) return nullptr;
      V typed = dynamic_cast<V>(*c);
      if (!typed) throw EPropertyError(L"Property " + name + L" cannot refer to a " + (*c)->ClassName());
      return typed;
    } else {
      return V{};
    }
  }

  TClass& FClass;
};

}  // namespace platform
