#pragma once
// The interface through which the theme machinery reaches every themed component.
#include "platform/core/Types.hpp"

namespace vela {

class FXControl {
 public:
  // True when theme updates pass on to the components this one holds.
  virtual bool IsContainer() = 0;
  // Re-resolves the drawing colours and repaints; a container then passes the call on to
  // every component it holds that implements this interface, when UpdateChildren is set.
  virtual void UpdateTheme(bool UpdateChildren) = 0;
  // The colour painted behind the content, which children take as their own background.
  virtual platform::TColor Background() = 0;

 protected:
  // The interface never owns: nobody deletes a component through it.
  ~FXControl() = default;
};

// The interface of any polymorphic object, or null when it does not implement it.
template <typename T>
FXControl* AsFXControl(T* Object) {
  return dynamic_cast<FXControl*>(Object);
}

}  // namespace vela
