#pragma once
// The component: a persistent object with an owner, a name and a tag. An owner keeps the
// components it owns in creation order (ComponentIndex) and frees them, the last created
// first, when it is freed itself.
//
//   class TTimer : public TComponent {
//     PLATFORM_CLASS(TTimer, TComponent)
//    public:
//     explicit TTimer(TComponent* AOwner);   // the constructor a description creates it with
//   };
//   auto* t = new TTimer(form);               // form frees t
//
// While a component is read from a description it is IsReading() (and loading until
// Loaded() runs once the whole description is read): setters then skip repaints and owner
// notifications. A class whose owned components still touch it while they are freed calls
// DestroyComponents() first thing in its own destructor.
//
// Streaming hooks: GetChildren lists what a description writes nested inside a component
// (a form: its owned non-visual components and its controls); a description's nesting is
// handed back through SetParentComponent (a control takes the enclosing control as parent).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Persistent.hpp"
#include "platform/core/Set.hpp"

namespace platform {

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum class TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = Set<TComponentStateFlag>;
enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  PLATFORM_CLASS(TComponent, TPersistent)

 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* GetOwner() const { return FOwner; }
  int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* GetComponent(int Index) const;
  // Position in the owner's list, -1 without an owner; setting it moves the component there.
  int GetComponentIndex() const;
  void SetComponentIndex(int Value);
  TComponent* FindComponent(std::wstring_view Name) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, the last created first.
  void DestroyComponents();

  const std::wstring& GetName() const { return FName; }
  // An identifier (or empty), unique among the owner's components; EComponentError otherwise.
  void SetName(const std::wstring& Value);
  std::intptr_t GetTag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  TComponentState GetComponentState() const { return FComponentState; }
  bool IsReading() const { return FComponentState.Contains(TComponentStateFlag::csReading); }
  bool IsLoading() const { return FComponentState.Contains(TComponentStateFlag::csLoading); }
  bool IsDesigning() const { return FComponentState.Contains(TComponentStateFlag::csDesigning); }
  bool IsDestroying() const { return FComponentState.Contains(TComponentStateFlag::csDestroying); }
  void SetDesigning(bool Value, bool SetChildren = true);

  // AComponent tells this one with Notification(AComponent, opRemove) when it is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  virtual void SetParentComponent(TComponent* Value);

  // The published method name an event (by property path, "OnClick" or "Image.OnChange")
  // was bound to by a description or by BindEvent; empty when none.
  std::wstring GetEventBinding(std::wstring_view Path) const;
  void SetEventBinding(const std::wstring& Path, const std::wstring& MethodName);

 protected:
  // Runs once after the whole description this component was read from is read.
  virtual void Loaded();
  // Owned components hear of each other's insertion and removal; free notifications too.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Writes the owned components that have no parent component (for roots such as forms).
  void GetOwnedChildren(const std::function<void(TComponent* Child)>& Proc);

 private:
  friend class TReader;
  friend class TWriter;
  void SetState(TComponentStateFlag Flag, bool On);
  void NotifyAll(TComponent* AComponent, TOperation Operation);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::wstring FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
  std::vector<std::pair<std::wstring, std::wstring>> FEventBindings;
};

// Binds the event Path of Target to the published method MethodName of MethodOwner's class,
// as a description does; EPropertyError when either is missing or the signatures differ.
void BindEvent(TComponent& Target, const std::wstring& Path, TPersistent& MethodOwner, const std::wstring& MethodName);

}  // namespace platform
