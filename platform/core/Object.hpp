#pragma once
// The root of the framework's classes and its plain event: a callable bound to an object,
// empty when unassigned, always called with the sender first.
#include <functional>

namespace platform {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace platform
