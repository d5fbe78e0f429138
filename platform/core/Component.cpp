/*
 * Keeps the ownership tree and the cross-links between components consistent while they are
 * created, moved, renamed and freed. FOwner and the owner's FComponents mirror each other, and
 * free notifications are stored at both ends, so either component may go first. Insertions and
 * removals are announced through the virtual Notification, which does nothing here. BindEvent
 * connects an event to a published method and records the method's name in the target.
 */
#include "platform/core/Component.hpp"

#include <algorithm>

#include "platform/core/ClassBuilder.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TComponent) { c.Property(L"Tag", &TComponent::GetTag, &TComponent::SetTag); }

namespace {
bool IsIdentifier(const std::wstring& s) {
  auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; };
  // Plain ASCII letters, digits and underscores, with no leading digit: "Button1" passes,
  // "1Button" and "" do not.
  if (s.empty() || !letter(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](wchar_t c) { return letter(c) || (c >= L'0' && c <= L'9'); });
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// Derived destructors have already run here, so whoever receives this pointer through Notification
// may compare it but not use it as its former class.
TComponent::~TComponent() {
  SetState(TComponentStateFlag::csDestroying, true);
  // Whoever asked to hear of our end forgets us now; we forget them.
  while (!FFreeNotifies.empty()) {
    // Both ends are unlinked before the call, and the list is read afresh each round, so a
    // Notification that changes it does no harm.
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponent(int Index) const {
  if (Index < 0 || Index >= GetComponentCount())
    throw EComponentError(L"Component index " + std::to_wstring(Index) + L" out of bounds");
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  const int count = static_cast<int>(list.size());
  // With three components, 7 becomes 2 and -4 becomes 0. The list holds at least this component,
  // so the upper bound is never below 0.
  Value = std::clamp(Value, 0, count - 1);
  const int current = GetComponentIndex();
  if (current == Value) return;
  list.erase(list.begin() + current);
  // Value is the final position, counted after the removal: moving A to 2 in A, B, C leaves B, C,
  // then gives B, C, A.
  list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(std::wstring_view Name) const {
  if (Name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameName(c->FName, Name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Checked before anything changes, so a refused component stays with its present owner.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(L"A component named " + AComponent->FName + L" already exists");
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  // Design state is passed on when set; an owner that is not designing leaves the newcomer's own
  // state alone.
  if (IsDesigning()) AComponent->SetDesigning(true);
  NotifyAll(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it == FComponents.end()) return;
  // Announced while the component is still listed and still has its owner.
  NotifyAll(AComponent, TOperation::opRemove);
  // Searched again because a Notification may have changed the list and made the earlier iterator
  // invalid.
  FComponents.erase(std::find(FComponents.begin(), FComponents.end(), AComponent));
  AComponent->FOwner = nullptr;
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
  // While the owner is freed its own tables are gone; the owned ones still hear of each other.
  if (!IsDestroying()) Notification(AComponent, Operation);
  // An index, since a Notification that inserts a component may reallocate the vector under an
  // iterator.
  for (size_t i = 0; i < FComponents.size(); ++i)
    if (FComponents[i] != AComponent) FComponents[i]->Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
  // Takes the last entry afresh each time, so freeing one component may free or remove others too.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    delete last;  // its destructor removes it from the list
  }
}

void TComponent::SetName(const std::wstring& Value) {
  if (Value == FName) return;
  if (!Value.empty() && !IsIdentifier(Value)) throw EComponentError(L"'" + Value + L"' is not a valid component name");
  if (FOwner && !Value.empty()) {
    // A match with the component itself is allowed, so a new spelling that SameName treats as
    // equal to the old name is accepted.
    TComponent* other = FOwner->FindComponent(Value);
    if (other && other != this) throw EComponentError(L"A component named " + Value + L" already exists");
  }
  FName = Value;
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetState(TComponentStateFlag::csDesigning, Value);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetState(TComponentStateFlag Flag, bool On) {
  if (On)
    FComponentState.Include(Flag);
  else
    FComponentState.Exclude(Flag);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Both lists change together, so looking in one is enough to prevent duplicates.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
  auto& theirs = AComponent->FFreeNotifies;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TComponent::GetOwnedChildren(const std::function<void(TComponent*)>& Proc) {
  for (TComponent* c : FComponents)
    if (!c->HasParent()) Proc(c);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded() { SetState(TComponentStateFlag::csLoading, false); }

void TComponent::Notification(TComponent*, TOperation) {}

std::wstring TComponent::GetEventBinding(std::wstring_view Path) const {
  for (const auto& [path, method] : FEventBindings)
    if (SameName(path, Path)) return method;
  return {};
}

void TComponent::SetEventBinding(const std::wstring& Path, const std::wstring& MethodName) {
  for (auto it = FEventBindings.begin(); it != FEventBindings.end(); ++it)
    if (SameName(it->first, Path)) {
      // An empty name drops the entry. The erase invalidates the iterator, so the loop is left at
      // once.
      if (MethodName.empty())
        FEventBindings.erase(it);
      else
        it->second = MethodName;
      return;
    }
  if (!MethodName.empty()) FEventBindings.emplace_back(Path, MethodName);
}

void BindEvent(TComponent& Target, const std::wstring& Path, TPersistent& MethodOwner, const std::wstring& MethodName) {
  const TPropertyTarget t = FindPropertyPath(Target, Path);
  if (t.Prop->Kind != TTypeKind::Method) throw EPropertyError(L"Property " + Path + L" is not an event");
  const TMethodInfo* m = MethodOwner.ClassType().FindMethod(MethodName);
  if (!m) throw EPropertyError(L"Method " + MethodName + L" does not exist in class " + MethodOwner.ClassName());
  // The types must be identical, because the event's setter unpacks the handler with std::any_cast
  // to exactly its own std::function type.
  if (m->Type != t.Prop->EventType)
    throw EPropertyError(L"Method " + MethodName + L" does not fit event " + Path);
  t.Prop->SetEvent(*t.Instance, m->Bind(MethodOwner));
  // Recorded after the handler is in place, so a failed binding leaves the old record; the
  // published spelling is kept, not the caller's.
  Target.SetEventBinding(Path, m->Name);
}

}  // namespace platform
