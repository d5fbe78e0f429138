#pragma once
// Base of font, pen and brush: a value with a lazily made GDI handle and a change event.
// The handle is made again at the next use after a change; whoever selected it (a canvas)
// hears OnChange first and deselects it, so no selected object is ever deleted.
#include "platform/core/Persistent.hpp"

namespace platform {

class TGraphicsObject : public TPersistent {
  PLATFORM_CLASS(TGraphicsObject, TPersistent)

 public:
  TNotifyEvent OnChange;

 protected:
  // Call after every change; HandleAffected false for values the GDI handle does not carry.
  void Changed(bool HandleAffected = true) {
    FStale = FStale || HandleAffected;
    if (OnChange) OnChange(this);
  }
  // True once after a change: the derived class drops its handle then.
  bool TakeStale() {
    const bool s = FStale;
    FStale = false;
    return s;
  }

 private:
  bool FStale = false;
};

}  // namespace platform
