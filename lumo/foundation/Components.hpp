#pragma once
// The option object: a persistent object that remembers the object it belongs to (not
// owned), so a setting can repaint its control. The Fluent library names the same class.
#include "platform/core/Persistent.hpp"

namespace lumo {

class TMPersistent : public platform::TPersistent {
  PLATFORM_CLASS(TMPersistent, TPersistent)

 public:
  explicit TMPersistent(platform::TPersistent* AOwner) : Owner(AOwner) {}

  platform::TPersistent* Owner = nullptr;
};

}  // namespace lumo
