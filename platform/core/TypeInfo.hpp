#pragma once
// What the framework knows about a published class at run time: its name, parent, factory
// and the published properties, methods and fields that form descriptions, the binary
// component stream and property-wise Assign work from.
//
// Classes describe themselves with PLATFORM_CLASS (header) and PLATFORM_CLASS_INFO (source),
// see platform/core/ClassBuilder.hpp. Lookups by name ignore case, as the form format does.
#include <any>
#include <cstdint>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class TPersistent;
class TComponent;
class TClass;
template <typename T>
class TClassBuilder;

// A property value that does not fit its property (range, class, unknown name).
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

enum class TTypeKind { Integer, Float, Boolean, Enumeration, Set, Color, String, Class, Component, Method, Binary };

// The member names of an enumeration in declaration order; enumerations and sets are stored
// by these names. Declare one per enumeration with PLATFORM_ENUM.
struct TEnumInfo {
  std::wstring Name;
  std::vector<std::wstring> Names;
  int IndexOf(std::wstring_view Member) const;
};

// Values of the scalar kinds: Integer, Boolean, Enumeration (index), Set (bits) and Color as
// int64_t; Float as double; String; Component as the referenced component (or null).
using TValue = std::variant<std::monostate, std::int64_t, double, std::wstring, TComponent*>;

using TClassGetter = const TClass& (*)();

// A callable made of a plain function and the few bytes it works on (the member pointers of
// one property). The tables hold one per accessor: a std::function instead would instantiate
// its manager and invoker for every published property's type.
template <typename Signature>
class TAccessor;
template <typename D>
const D& AccessorData(const void* Data) {
  return *std::launder(static_cast<const D*>(Data));
}
template <typename R, typename... A>
class TAccessor<R(A...)> {
 public:
  using TThunk = R (*)(const void* Data, A... Args);
  TAccessor() = default;
  // Data: what the thunk works on, kept in place (member pointers, a captureless or
  // member-pointer-capturing lambda); the thunk reads it back with AccessorData<D>.
  template <typename D>
  TAccessor(TThunk Thunk, const D& Data) : FThunk(Thunk) {
    static_assert(sizeof(D) <= sizeof(FData) && alignof(D) <= alignof(void*));
    static_assert(std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>);
    ::new (static_cast<void*>(FData)) D(Data);
  }
  R operator()(A... Args) const { return FThunk(FData, static_cast<A>(Args)...); }
  explicit operator bool() const { return FThunk != nullptr; }

 private:
  TThunk FThunk = nullptr;
  alignas(void*) unsigned char FData[24];
};

struct TPropInfo {
  std::wstring Name;
  TTypeKind Kind = TTypeKind::Integer;
  const TEnumInfo* Enum = nullptr;  // Enumeration, Set
  // Class: the declared class; Component: the accepted class. Asked for lazily, since a
  // class may refer to itself while it is being described.
  TClassGetter Class = nullptr;
  TValue Default;                   // a scalar is stored only when it differs from this

  TAccessor<TValue(TObject&)> Get;
  TAccessor<void(TObject&, const TValue&)> Set;       // empty for read-only properties, never stored
  TAccessor<TObject*(TObject&)> GetSubObject;         // Class
  std::type_index EventType = typeid(void);           // Method: the std::function type of the event
  TAccessor<bool(TObject&)> EventAssigned;
  TAccessor<void(TObject&, const std::any&)> SetEvent;  // an empty any clears the event
  TAccessor<std::string(TObject&)> WriteData;           // Binary: no bytes, nothing stored
  TAccessor<void(TObject&, std::string_view)> ReadData;
};

// A published method: an event handler a form description binds by name.
struct TMethodInfo {
  std::wstring Name;
  std::type_index Type = typeid(void);           // the std::function type it binds to
  TAccessor<std::any(TObject&)> Bind;            // the method bound to an instance
};

// A published field: set to the component of that name when a description is read.
struct TFieldInfo {
  std::wstring Name;
  TClassGetter Class = nullptr;
  TAccessor<void(TObject&, TComponent*)> Set;
};

class TClass {
 public:
  using TFactory = TComponent* (*)(TComponent* Owner);

  // Runs Describe to fill the tables, then registers the class by name.
  TClass(std::wstring Name, const TClass* Parent, TFactory Factory, void (*Describe)(TClass&));
  TClass(const TClass&) = delete;
  TClass& operator=(const TClass&) = delete;

  const std::wstring& GetName() const { return FName; }
  const TClass* GetParent() const { return FParent; }
  bool InheritsFrom(const TClass& Other) const;
  bool CanCreate() const { return FFactory != nullptr; }
  // A new instance owned by Owner; EPropertyError for a class that cannot be made by name.
  TComponent* CreateInstance(TComponent* Owner) const;

  // Along the class chain, the most derived declaration first.
  const TPropInfo* FindProperty(std::wstring_view Name) const;
  const TMethodInfo* FindMethod(std::wstring_view Name) const;
  const TFieldInfo* FindField(std::wstring_view Name) const;
  // The class of a published field whose class has this name (how a form finds its classes).
  const TClass* FindFieldClass(std::wstring_view ClassName) const;
  // Every property of the chain, base class first, a redeclared one at its first place.
  std::vector<const TPropInfo*> GetProperties() const;

  // Filled by TClassBuilder while the class describes itself. An entry stays where it was
  // added: a setter's error names its property through the entry's Name.
  std::deque<TPropInfo> Properties;
  std::vector<TMethodInfo> Methods;
  std::deque<TFieldInfo> Fields;

 private:
  std::wstring FName;
  const TClass* FParent;
  TFactory FFactory;
};

// Registered classes are found by name when a description names them (not "RegisterClass",
// which windows.h takes as a macro). A class registers
// itself the first time its StaticClass() is asked for; RegisterClasses<...>() does that.
void RegisterClassInfo(const TClass& Class);
const TClass* FindClass(std::wstring_view Name);
template <typename... T>
void RegisterClasses() {
  (RegisterClassInfo(T::StaticClass()), ...);
}

// The property a dotted path ("CustomColors.Accent") names, reached through sub-objects;
// EPropertyError naming the missing part when there is none.
struct TPropertyTarget {
  TObject* Instance = nullptr;
  const TPropInfo* Prop = nullptr;
};
TPropertyTarget FindPropertyPath(TPersistent& Root, std::wstring_view Path);
// The class information of an object reached through a sub-object property.
const TClass& ClassOf(TObject& Object, const TClass& Declared);

// Names of classes, properties, components and members compare without case (ASCII).
bool SameName(std::wstring_view A, std::wstring_view B);

}  // namespace platform

// Declares the member names of a scoped enumeration for published properties; place it
// in the enumeration's namespace:  PLATFORM_ENUM(TAlign, L"alNone", L"alTop", ...)
#define PLATFORM_ENUM(Enum, ...)                                              \
  inline const ::platform::TEnumInfo& EnumTypeInfo(Enum) {                    \
    static const ::platform::TEnumInfo info{L"" #Enum, {__VA_ARGS__}};        \
    return info;                                                              \
  }
