/*
 * Copies state between persistent objects in two ways. Assign turns the call round to the source's
 * AssignTo, and a pair in which neither class overrides its half ends in EConvertError.
 * AssignProperties instead matches the published tables of both classes by name.
 */
#include "platform/core/Persistent.hpp"

#include <algorithm>
#include <cwctype>

#include "platform/core/TypeInfo.hpp"

namespace platform {

const TClass& TPersistent::StaticClass() {
  static const TClass info(L"TPersistent", nullptr, nullptr, nullptr);
  return info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError(L"Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError(L"Cannot assign a " + ClassName() + L" to a " + Dest->ClassName());
}

// Sorting by upper-cased name makes the setters run in an order independent of declaration, which
// matters when one setter affects another property.
void AssignProperties(TPersistent& Dest, TPersistent& Source) {
  std::vector<const TPropInfo*> props = Dest.ClassType().GetProperties();
  std::sort(props.begin(), props.end(), [](const TPropInfo* a, const TPropInfo* b) {
    const std::wstring& x = a->Name;
    const std::wstring& y = b->Name;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](wchar_t p, wchar_t q) { return std::towupper(p) < std::towupper(q); });
  });
  const TClass& from = Source.ClassType();
  for (const TPropInfo* to : props) {
    const TPropInfo* src = from.FindProperty(to->Name);
    // A name published under a different kind is skipped, not converted.
    if (!src || src->Kind != to->Kind) continue;
    if (to->Kind == TTypeKind::Class) {
      auto* a = dynamic_cast<TPersistent*>(to->GetSubObject(Dest));
      auto* b = dynamic_cast<TPersistent*>(src->GetSubObject(Source));
      // Dest keeps its own sub-object and takes over the contents.
      if (a && b) a->Assign(b);
    } else if (to->Set && src->Get && to->Kind != TTypeKind::Method && to->Kind != TTypeKind::Binary) {
      to->Set(Dest, src->Get(Source));
    }
  }
}

}  // namespace platform
