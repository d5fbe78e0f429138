#include "platform/streaming/ComponentResource.hpp"

#include <optional>

#include "platform/core/Resource.hpp"
#include "platform/streaming/Streaming.hpp"

namespace platform {

TComponent* ReadComponentRes(const std::wstring& ResName, TComponent* Instance, HMODULE Module) {
  std::optional<std::string> bytes = FindResourceBytes(Module, ResName.c_str(), RT_RCDATA);
  if (!bytes) throw EReadError(L"Resource " + ResName + L" not found", 0);
  if (bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->erase(0, 3);
  if (bytes->compare(0, 4, "TPF0") == 0) {
    TMemoryStream stream(*bytes);
    return ReadComponent(stream, Instance);
  }
  return ReadComponentText(FromUtf8(*bytes), Instance);
}

}  // namespace platform
