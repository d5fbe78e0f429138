/*
 * Holds the run-time class tables and the lookups over them. Constructing a TClass fills its
 * tables and enters it in a registry guarded by a mutex, from which FindClass serves names. Member
 * lookups climb from the class to its ancestors, so a redeclaration hides the inherited entry.
 * FindPropertyPath builds on them to follow a dotted path from object to object.
 */
#include "platform/core/TypeInfo.hpp"

#include <map>
#include <mutex>

#include "platform/core/Component.hpp"

namespace platform {

namespace {
// Folds ASCII letters alone, so names compare the same under any locale.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

// Treats the same names as equal as SameName does; a name that is a prefix of another sorts first.
struct NameLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
      if (Upper(a[i]) != Upper(b[i])) return Upper(a[i]) < Upper(b[i]);
    return a.size() < b.size();
  }
};

struct Registry {
  std::mutex Mutex;
  std::map<std::wstring, const TClass*, NameLess> Classes;
};
// Built on first use, so a class registering during static initialisation finds it ready.
Registry& Classes() {
  static Registry registry;
  return registry;
}
}  // namespace

bool SameName(std::wstring_view A, std::wstring_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (Upper(A[i]) != Upper(B[i])) return false;
  return true;
}

int TEnumInfo::IndexOf(std::wstring_view Member) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameName(Names[i], Member)) return static_cast<int>(i);
  return -1;
}

TClass::TClass(std::wstring Name, const TClass* Parent, TFactory Factory, void (*Describe)(TClass&))
    : FName(std::move(Name)), FParent(Parent), FFactory(Factory) {
  // The tables are filled before the class becomes visible to FindClass.
  if (Describe) Describe(*this);
  RegisterClassInfo(*this);
}

bool TClass::InheritsFrom(const TClass& Other) const {
  for (const TClass* c = this; c; c = c->FParent)
    if (c == &Other) return true;
  return false;
}

TComponent* TClass::CreateInstance(TComponent* Owner) const {
  if (!FFactory) throw EPropertyError(L"Class " + FName + L" cannot be created from a description");
  return FFactory(Owner);
}

const TPropInfo* TClass::FindProperty(std::wstring_view Name) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TPropInfo& p : c->Properties)
      if (SameName(p.Name, Name)) return &p;
  return nullptr;
}

const TMethodInfo* TClass::FindMethod(std::wstring_view Name) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TMethodInfo& m : c->Methods)
      if (SameName(m.Name, Name)) return &m;
  return nullptr;
}

const TFieldInfo* TClass::FindField(std::wstring_view Name) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TFieldInfo& f : c->Fields)
      if (SameName(f.Name, Name)) return &f;
  return nullptr;
}

// Ancestors of a field's class count too, so a base class can be found through a field of a
// derived type.
const TClass* TClass::FindFieldClass(std::wstring_view ClassName) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TFieldInfo& f : c->Fields)
      for (const TClass* k = &f.Class(); k; k = k->FParent)
        if (SameName(k->FName, ClassName)) return k;
  return nullptr;
}

std::vector<const TPropInfo*> TClass::GetProperties() const {
  std::vector<const TClass*> chain;
  for (const TClass* c = this; c; c = c->FParent) chain.insert(chain.begin(), c);
  std::vector<const TPropInfo*> out;
  for (const TClass* c : chain)
    for (const TPropInfo& p : c->Properties) {
      bool redeclared = false;
      for (auto& known : out)
        if (SameName(known->Name, p.Name)) {
          // Replaces the pointer in place: a base with A and B and a derived class with A and C
          // give derived A, B, C.
          known = &p;
          redeclared = true;
        }
      if (!redeclared) out.push_back(&p);
    }
  return out;
}

void RegisterClassInfo(const TClass& Class) {
  Registry& r = Classes();
  std::lock_guard lock(r.Mutex);
  // emplace keeps an existing entry, so registering a class again changes nothing.
  r.Classes.emplace(Class.GetName(), &Class);
}

const TClass* FindClass(std::wstring_view Name) {
  Registry& r = Classes();
  std::lock_guard lock(r.Mutex);
  auto it = r.Classes.find(std::wstring(Name));
  return it == r.Classes.end() ? nullptr : it->second;
}

const TClass& ClassOf(TObject& Object, const TClass& Declared) {
  // The actual class may publish more than the declared one; an object that is not persistent has
  // just the declared class to offer.
  if (auto* p = dynamic_cast<TPersistent*>(&Object)) return p->ClassType();
  return Declared;
}

// For "CustomColors.Accent" the first round finds CustomColors, which must be of kind Class, and
// steps into its sub-object. The second finds Accent and returns it with that sub-object as the
// instance. Errors quote the whole path and the class where the search stopped.
TPropertyTarget FindPropertyPath(TPersistent& Root, std::wstring_view Path) {
  TObject* instance = &Root;
  const TClass* cls = &Root.ClassType();
  size_t start = 0;
  for (;;) {
    const size_t dot = Path.find(L'.', start);
    const std::wstring_view part = Path.substr(start, dot == std::wstring_view::npos ? std::wstring_view::npos : dot - start);
    const TPropInfo* p = cls->FindProperty(part);
    if (!p) throw EPropertyError(L"Property " + std::wstring(Path) + L" does not exist in class " + cls->GetName());
    if (dot == std::wstring_view::npos) return {instance, p};
    TObject* sub = p->Kind == TTypeKind::Class ? p->GetSubObject(*instance) : nullptr;
    if (!sub) throw EPropertyError(L"Property " + std::wstring(Path) + L" does not exist in class " + cls->GetName());
    cls = &ClassOf(*sub, p->Class());
    instance = sub;
    start = dot + 1;
  }
}

}  // namespace platform
