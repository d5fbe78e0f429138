#pragma once
// The persistent object: the base of everything that has published properties (components,
// and the sub-objects they own such as colour sets and icon selections) and of Assign.
//
//   class FXColorSet : public TPersistent {
//     PLATFORM_CLASS(FXColorSet, TPersistent)
//    public:
//     void Assign(TPersistent* Source) override;   // e.g. AssignProperties(*this, *Source)
//   };
//   // in the source file, see platform/core/ClassBuilder.hpp:
//   PLATFORM_CLASS_INFO(FXColorSet) { c.Color(L"Accent", &FXColorSet::GetAccent, &FXColorSet::SetAccent); }
#include <string>

#include "platform/core/Errors.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/TypeInfo.hpp"

// Declares the class information of a published class; place it first in the class body
// (it leaves the access private). Its source file holds PLATFORM_CLASS_INFO(Self).
#define PLATFORM_CLASS(Self, Base)                                                  \
 public:                                                                            \
  using inherited = Base;                                                           \
  static const ::platform::TClass& StaticClass();                                   \
  const ::platform::TClass& ClassType() const override { return StaticClass(); }    \
  static void Publish(::platform::TClassBuilder<Self>& c);                          \
                                                                                    \
 private:

namespace platform {

// An assignment between classes that do not know each other.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class TPersistent : public TObject {
 public:
  static const TClass& StaticClass();
  virtual const TClass& ClassType() const { return StaticClass(); }
  const std::wstring& ClassName() const { return ClassType().GetName(); }
  bool InheritsFrom(const TClass& Class) const { return ClassType().InheritsFrom(Class); }

  // Makes this object a copy of Source. The base asks Source to AssignTo this object,
  // which refuses with EConvertError unless a class overrides it.
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
};

// Copies every published scalar property that both classes publish under the same name, in
// alphabetical order of the names, through Dest's setters; shared sub-objects are assigned.
void AssignProperties(TPersistent& Dest, TPersistent& Source);

}  // namespace platform
