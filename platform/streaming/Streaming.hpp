#pragma once
// Components to and from form descriptions: the text form and the binary component stream
// (descriptions compiled into the executable: ComponentResource.hpp).
//
//   ReadComponentText(text, this);   // creates Button1 ..., sets the fields, binds OnClick = Button1Click
//   std::wstring text = WriteComponentText(*form);
//
// Reading creates each nested object from its class (found among the root's published
// fields, then the registered classes), owned by the root, named, with the enclosing object
// as its parent component; sets the stored properties; binds events to the published methods
// of the root (or of its owners); resolves references by name at the end; then runs Loaded()
// on every component read, root first. An unknown class, property, value, method or
// reference raises EReadError naming the line of a text form.
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/streaming/FormDescription.hpp"
#include "platform/streaming/Stream.hpp"

namespace platform {

// Instance null: the root is created from its class, owned by Owner.
TComponent* ReadComponentText(std::wstring_view Text, TComponent* Instance = nullptr, TComponent* Owner = nullptr);
std::wstring WriteComponentText(TComponent& Instance);

// One record of the binary component stream, read from or written at the stream's position.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance = nullptr, TComponent* Owner = nullptr);
void WriteComponent(TStream& Stream, TComponent& Instance);

// The form data itself, for tools and tests.
TFormObject ComponentToForm(TComponent& Instance);
TComponent* FormToComponent(const TFormObject& Form, TComponent* Instance = nullptr, TComponent* Owner = nullptr);

}  // namespace platform

#ifdef _WIN32
#include "platform/streaming/ComponentResource.hpp"
#endif
