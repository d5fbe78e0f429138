/*
 * Checks how components own one another: child order and indices, name rules, removal notices and
 * the designing state. A probe subclass logs its name to a shared list when destroyed and stores
 * each notification it hears, so tests can compare orders and the latest notice. That list
 * outlives a single test, so it is cleared before the events to be compared. Owned components are
 * made with new and freed by their owner unless a test deletes one itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Component.hpp"

using namespace platform;

namespace {

std::vector<std::wstring> g_freed;

class TProbe : public TComponent {
 public:
  TProbe(TComponent* AOwner, const std::wstring& Name) : TComponent(AOwner) { SetName(Name); }
  // Runs before the base destructor, so an owner's name is logged ahead of the components it owns.
  ~TProbe() override { g_freed.push_back(GetName()); }
  std::vector<std::pair<std::uintptr_t, TOperation>> Heard;

 protected:
  // The address is kept as an integer because the component may be gone by the time a test
  // compares it.
  void Notification(TComponent* AComponent, TOperation Operation) override { Heard.emplace_back(reinterpret_cast<std::uintptr_t>(AComponent), Operation);
  }
};

std::vector<std::wstring> NamesOf(const TComponent& Owner) {
  std::vector<std::wstring> names;
  for (int i = 0; i < Owner.GetComponentCount(); ++i) names.push_back(Owner.GetComponent(i)->GetName());
  return names;
}

TEST(Component, OwnerKeepsCreationOrderAndFreesTheLastFirst) {
  g_freed.clear();
  auto* root = new TProbe(nullptr, L"Root");
  auto* a = new TProbe(root, L"A");
  new TProbe(root, L"B");
  auto* c = new TProbe(root, L"C");
  new TProbe(a, L"A1");
  EXPECT_EQ(NamesOf(*root), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(c->GetComponentIndex(), 2);
  EXPECT_EQ(root->GetComponentIndex(), -1);
  // The lookup ignores case: "b" finds "B".
  EXPECT_EQ(root->FindComponent(L"b")->GetName(), L"B");

  c->SetComponentIndex(0);
  EXPECT_EQ(NamesOf(*root), (std::vector<std::wstring>{L"C", L"A", L"B"}));

  // Deleting an owned component directly also takes it out of the owner's list, so A moves from
  // index 2 to 1.
  delete root->FindComponent(L"B");
  EXPECT_EQ(NamesOf(*root), (std::vector<std::wstring>{L"C", L"A"}));
  EXPECT_EQ(a->GetComponentIndex(), 1);

  g_freed.clear();
  delete root;
  // The list was C, A. The last entry goes first, and A frees its own A1 before C's turn comes.
  EXPECT_EQ(g_freed, (std::vector<std::wstring>{L"Root", L"A", L"A1", L"C"}));
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TComponent root(nullptr);
  auto* first = new TComponent(&root);
  first->SetName(L"Button1");
  struct Case {
    std::wstring name;
    bool accepted;
  };
  // An empty name is allowed, while "BUTTON1" clashes with "Button1" because case is ignored.
  const Case cases[] = {{L"Button2", true}, {L"_x9", true},     {L"", true},        {L"BUTTON1", false},
                        {L"9lives", false}, {L"two words", false}, {L"Ümlaut", false}, {L"a.b", false}};
  for (const Case& c : cases) {
    auto* other = new TComponent(&root);
    if (c.accepted) {
      EXPECT_NO_THROW(other->SetName(c.name)) << c.name;
    } else {
      EXPECT_THROW(other->SetName(c.name), EComponentError) << c.name;
    }
    delete other;
  }
  // Renaming to its own name (in another case) is no conflict.
  EXPECT_NO_THROW(first->SetName(L"BUTTON1"));
}

TEST(Component, OwnedComponentsAndFreeNotifiersHearOfRemoval) {
  TComponent root(nullptr);
  auto* watcher = new TProbe(&root, L"Watcher");
  auto* sibling = new TProbe(&root, L"Sibling");
  using Heard = std::pair<std::uintptr_t, TOperation>;
  const auto siblingAddress = reinterpret_cast<std::uintptr_t>(sibling);
  EXPECT_EQ(watcher->Heard.back(), Heard(siblingAddress, TOperation::opInsert));

  // Not owned by the same owner: only a free notification tells the watcher.
  auto referenced = std::make_unique<TProbe>(nullptr, L"Menu");
  const auto menu = reinterpret_cast<std::uintptr_t>(referenced.get());
  watcher->FreeNotification(referenced.get());
  referenced.reset();
  EXPECT_EQ(watcher->Heard.back(), Heard(menu, TOperation::opRemove));

  delete sibling;
  EXPECT_EQ(watcher->Heard.back(), Heard(siblingAddress, TOperation::opRemove));
}

TEST(Component, DesigningReachesOwnedAndLaterInsertedComponents) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  root.SetDesigning(true);
  // Created after the flag was set, so it must pick the state up from its owner on insertion.
  auto* b = new TComponent(&root);
  EXPECT_TRUE(a->IsDesigning());
  EXPECT_TRUE(b->IsDesigning());
  EXPECT_FALSE(a->IsReading());
  root.SetDesigning(false);
  EXPECT_FALSE(b->IsDesigning());
}

}  // namespace
