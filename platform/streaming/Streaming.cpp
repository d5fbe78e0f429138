/*
 * Converts live components to form objects and back, with text and binary entry points on top.
 * TWriter walks the published properties and then the children, leaving out plain values that
 * equal their defaults. TReader works in phases: ReadRoot creates or takes the root, reads
 * properties and children depth first, then sets the component references queued in FFixups, and
 * last calls Loaded on the components recorded in FLoaded. FRoot is the owner given to each child
 * and the starting point for looking up names.
 */
#include "platform/streaming/Streaming.hpp"

#include <algorithm>

#include "platform/core/ScopeExit.hpp"
#include "platform/core/TypeInfo.hpp"

namespace platform {

using K = TFormValue::TKind;

class TWriter {
 public:
  explicit TWriter(TComponent& Root) : FRoot(Root) {}

  TFormObject Write(TComponent& c) {
    TFormObject o;
    o.ClassName = c.ClassName();
    o.Name = c.GetName();
    c.SetState(TComponentStateFlag::csWriting, true);
    ScopeExit done([&] { c.SetState(TComponentStateFlag::csWriting, false); });
    WriteProperties(c, c, c.ClassType(), L"", o.Properties);
    c.GetChildren([&](TComponent* child) { o.Children.push_back(Write(*child)); }, &FRoot);
    return o;
  }

 private:
  // The owner goes in front only for a component that belongs to something other than the root.
  // ResolveFixups splits the name at the dot again.
  std::wstring ReferenceName(TComponent* r) const {
    if (r == &FRoot || r->GetOwner() == &FRoot || !r->GetOwner()) return r->GetName();
    return r->GetOwner()->GetName() + L"." + r->GetName();
  }

  // Objects inside a component are flattened: their properties go into the same list under a
  // dotted name, so Size inside Font becomes Font.Size. holder stays the component throughout,
  // because event bindings are kept there under the full path.
  void WriteProperties(TComponent& holder, TObject& instance, const TClass& cls, const std::wstring& prefix,
                       std::vector<TFormProperty>& out) {
    for (const TPropInfo* p : cls.GetProperties()) {
      TFormProperty fp;
      fp.Name = prefix + p->Name;
      TFormValue& v = fp.Value;
      // In this switch, continue leaves the property out and break goes on to store it.
      switch (p->Kind) {
        case TTypeKind::Class:
          if (TObject* sub = p->GetSubObject(instance))
            WriteProperties(holder, *sub, ClassOf(*sub, p->Class()), fp.Name + L".", out);
          continue;
        case TTypeKind::Method:
          v.Text = holder.GetEventBinding(fp.Name);
          // An event is stored by its handler's name, so one assigned without a recorded binding
          // is left out.
          if (!p->EventAssigned(instance) || v.Text.empty()) continue;
          v.Kind = K::Ident;
          break;
        case TTypeKind::Binary:
          v.Data = p->WriteData(instance);
          if (v.Data.empty()) continue;
          v.Kind = K::Binary;
          break;
        default: {
          if (!p->Set) continue;
          const TValue value = p->Get(instance);
          if (value == p->Default) continue;
          Scalar(*p, value, v);
          // Scalar leaves the kind alone for a null reference, so this skip depends on a new
          // TFormValue starting as Nil.
          if (v.Kind == K::Nil) continue;
        }
      }
      out.push_back(std::move(fp));
    }
  }

  void Scalar(const TPropInfo& p, const TValue& value, TFormValue& v) const {
    const std::int64_t* i = std::get_if<std::int64_t>(&value);
    switch (p.Kind) {
      case TTypeKind::Integer:
      case TTypeKind::Color:
        v.Kind = K::Integer;
        v.Int = *i;
        v.Hex = p.Kind == TTypeKind::Color;
        break;
      case TTypeKind::Boolean:
        v.Kind = K::Boolean;
        v.Bool = *i != 0;
        break;
      case TTypeKind::Enumeration:
        v.Kind = K::Ident;
        v.Text = p.Enum->Names.at(static_cast<size_t>(*i));
        break;
      case TTypeKind::Set:
        v.Kind = K::Set;
        // Bit b stands for the name at index b: the value 5 has bits 0 and 2 set and gives the
        // first and third names. The limit of 64 keeps the shift within the width of the value.
        for (size_t b = 0; b < p.Enum->Names.size() && b < 64; ++b)
          if (static_cast<std::uint64_t>(*i) >> b & 1) v.Items.push_back(p.Enum->Names[b]);
        break;
      case TTypeKind::Float:
        v.Kind = K::Float;
        v.Float = std::get<double>(value);
        break;
      case TTypeKind::String:
        v.Kind = K::String;
        v.Text = std::get<std::wstring>(value);
        break;
      case TTypeKind::Component:
        if (TComponent* r = std::get<TComponent*>(value)) {
          v.Kind = K::Ident;
          v.Text = ReferenceName(r);
        }
        break;
      default: break;
    }
  }

  TComponent& FRoot;
};

class TReader {
 public:
  TComponent* ReadRoot(const TFormObject& form, TComponent* instance, TComponent* owner) {
    bool created = false;
    if (!instance) {
      instance = Create(form, owner);
      created = true;
    }
    FRoot = instance;
    try {
      Begin(*instance);
      if (!form.Name.empty() && form.Name != instance->GetName()) Guard(form.Line, [&] { instance->SetName(form.Name); });
      ReadData(*instance, form);
      // Waits until all children exist, since a reference may name one that comes later in the
      // form. ReadData has cleared csReading by now, while csLoading is still set.
      ResolveFixups();
    } catch (...) {
      // The flags are reset before the delete, as the pointers in FLoaded may not outlive the
      // root. An instance the caller passed in is kept.
      for (TComponent* c : FLoaded) {
        c->SetState(TComponentStateFlag::csReading, false);
        c->SetState(TComponentStateFlag::csLoading, false);
      }
      if (created) delete instance;
      throw;
    }
    for (TComponent* c : FLoaded) c->SetState(TComponentStateFlag::csReading, false);
    // Runs in order of creation, root first, once the whole tree is read and linked.
    for (TComponent* c : FLoaded) c->Loaded();
    return instance;
  }

 private:
  struct Fixup {
    TObject* Instance;
    const TPropInfo* Prop;
    std::wstring Name;
    int Line;
  };

  // Runs f, turning any failure into an EReadError on this line.
  template <typename F>
  static void Guard(int line, F&& f) {
    try {
      f();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      throw EReadError(e.Message(), line);
    } catch (const std::exception& e) {
      throw EReadError(FromUtf8(e.what()), line);
    }
  }

  void Begin(TComponent& c) {
    c.SetState(TComponentStateFlag::csLoading, true);
    c.SetState(TComponentStateFlag::csReading, true);
    FLoaded.push_back(&c);
  }

  const TClass* FindClassFor(const std::wstring& name) const {
    // FRoot is still null while the root itself is created, so the root's class comes from
    // FindClass alone.
    const TClass* cls = FRoot ? FRoot->ClassType().FindFieldClass(name) : nullptr;
    return cls ? cls : FindClass(name);
  }

  TComponent* Create(const TFormObject& form, TComponent* owner) {
    const TClass* cls = FindClassFor(form.ClassName);
    if (!cls) throw EReadError(L"Class " + form.ClassName + L" not found", form.Line);
    if (!cls->CanCreate()) throw EReadError(L"Class " + form.ClassName + L" cannot be created", form.Line);
    TComponent* c = nullptr;
    Guard(form.Line, [&] { c = cls->CreateInstance(owner); });
    return c;
  }

  void ReadData(TComponent& c, const TFormObject& form) {
    for (const TFormProperty& p : form.Properties) ReadProperty(c, p);
    for (const TFormObject& child : form.Children) ReadChild(child, c);
    c.SetState(TComponentStateFlag::csReading, false);
  }

  void ReadChild(const TFormObject& form, TComponent& parent) {
    // The root becomes the owner however deep the component sits; its place in the tree comes from
    // SetParentComponent.
    TComponent* c = Create(form, FRoot);
    Begin(*c);
    // Name, root field and parent are set before the properties are read. ReadData stays outside,
    // as the properties and children in it are guarded with their own lines.
    Guard(form.Line, [&] {
      c->SetName(form.Name);
      if (const TFieldInfo* f = FRoot->ClassType().FindField(form.Name)) f->Set(*FRoot, c);
      c->SetParentComponent(&parent);
    });
    ReadData(*c, form);
  }

  void ReadProperty(TComponent& c, const TFormProperty& fp) {
    Guard(fp.Line, [&] {
      const TPropertyTarget t = FindPropertyPath(c, fp.Name);
      const TPropInfo& p = *t.Prop;
      TObject& target = *t.Instance;
      const TFormValue& v = fp.Value;
      auto invalid = [&]() { return EPropertyError(L"Invalid value for property " + fp.Name); };
      auto set = [&](const TValue& value) {
        if (!p.Set) throw EPropertyError(L"Property " + fp.Name + L" is read-only");
        p.Set(target, value);
      };
      switch (p.Kind) {
        case TTypeKind::Integer:
        case TTypeKind::Color:
          if (v.Kind != K::Integer) throw invalid();
          set(v.Int);
          break;
        case TTypeKind::Float:
          // A whole number is also taken for a float, so 3 sets 3.0.
          if (v.Kind == K::Float)
            set(v.Float);
          else if (v.Kind == K::Integer)
            set(static_cast<double>(v.Int));
          else
            throw invalid();
          break;
        case TTypeKind::Boolean:
          if (v.Kind != K::Boolean) throw invalid();
          set(std::int64_t{v.Bool});
          break;
        case TTypeKind::Enumeration: {
          const int index = v.Kind == K::Ident ? p.Enum->IndexOf(v.Text) : -1;
          if (index < 0) throw invalid();
          set(std::int64_t{index});
          break;
        }
        case TTypeKind::Set: {
          if (v.Kind != K::Set) throw invalid();
          std::uint64_t bits = 0;
          for (const std::wstring& m : v.Items) {
            const int index = p.Enum->IndexOf(m);
            if (index < 0 || index >= 64) throw EPropertyError(L"Invalid set member " + m + L" of property " + fp.Name);
            // The reverse of Scalar: members at index 0 and 2 give 1 | 4 = 5. A member listed
            // twice changes nothing.
            bits |= std::uint64_t{1} << index;
          }
          set(static_cast<std::int64_t>(bits));
          break;
        }
        case TTypeKind::String:
          if (v.Kind != K::String) throw invalid();
          set(v.Text);
          break;
        case TTypeKind::Component:
          if (v.Kind == K::Nil)
            set(static_cast<TComponent*>(nullptr));
          else if (v.Kind == K::Ident)
            FFixups.push_back({&target, &p, v.Text, fp.Line});
          else
            throw invalid();
          break;
        case TTypeKind::Method:
          if (v.Kind == K::Nil) {
            p.SetEvent(target, std::any{});
            c.SetEventBinding(fp.Name, L"");
          } else if (v.Kind == K::Ident) {
            BindMethod(c, target, p, fp.Name, v.Text);
          } else {
            throw invalid();
          }
          break;
        case TTypeKind::Binary:
          if (v.Kind != K::Binary) throw invalid();
          p.ReadData(target, v.Data);
          break;
        // An inner object has no value of its own; its properties are given one by one under
        // dotted names.
        case TTypeKind::Class: throw invalid();
      }
    });
  }

  // The handler is a published method of the root, or of one of the root's owners.
  void BindMethod(TComponent& holder, TObject& target, const TPropInfo& p, const std::wstring& path, const std::wstring& name) {
    // The nearest match decides: if its type does not fit, the search fails instead of trying the
    // next owner.
    for (TComponent* o = FRoot; o; o = o->GetOwner()) {
      const TMethodInfo* m = o->ClassType().FindMethod(name);
      if (!m) continue;
      if (m->Type != p.EventType) throw EPropertyError(L"Method " + name + L" does not fit event " + path);
      p.SetEvent(target, m->Bind(*o));
      holder.SetEventBinding(path, m->Name);
      return;
    }
    throw EPropertyError(L"Method " + name + L" not found in class " + FRoot->ClassName());
  }

  void ResolveFixups() {
    for (const Fixup& f : FFixups) {
      TComponent* found = nullptr;
      // A plain name is the root or a component found through it. For A.B the root's owner is
      // asked for A, unless that is the root's own name, and B is then looked up in A. If the root
      // has no owner, a dotted name ends as not found.
      const size_t dot = f.Name.find(L'.');
      if (dot == std::wstring::npos) {
        found = SameName(FRoot->GetName(), f.Name) ? FRoot : FRoot->FindComponent(f.Name);
      } else if (TComponent* owner = FRoot->GetOwner(); owner) {
        TComponent* scope = SameName(FRoot->GetName(), f.Name.substr(0, dot)) ? FRoot : owner->FindComponent(f.Name.substr(0, dot));
        found = scope ? scope->FindComponent(f.Name.substr(dot + 1)) : nullptr;
      }
      if (!found) throw EReadError(L"Component " + f.Name + L" not found", f.Line);
      Guard(f.Line, [&] { f.Prop->Set(*f.Instance, found); });
    }
  }

  TComponent* FRoot = nullptr;
  std::vector<TComponent*> FLoaded;
  std::vector<Fixup> FFixups;
};

TFormObject ComponentToForm(TComponent& Instance) { return TWriter(Instance).Write(Instance); }

// Each call uses a new reader, so no fixups or loaded components carry over. Owner matters only
// when Instance is null and one has to be created.
TComponent* FormToComponent(const TFormObject& Form, TComponent* Instance, TComponent* Owner) {
  return TReader().ReadRoot(Form, Instance, Owner);
}

// The text is parsed completely before any component is touched, so a syntax error leaves Instance
// as it was.
TComponent* ReadComponentText(std::wstring_view Text, TComponent* Instance, TComponent* Owner) {
  return FormToComponent(TextToForm(Text), Instance, Owner);
}

std::wstring WriteComponentText(TComponent& Instance) { return FormToText(ComponentToForm(Instance)); }

TComponent* ReadComponent(TStream& Stream, TComponent* Instance, TComponent* Owner) {
  return FormToComponent(ReadFormBinary(Stream), Instance, Owner);
}

// The tree is complete before writing starts, so a getter that throws leaves the stream untouched.
void WriteComponent(TStream& Stream, TComponent& Instance) { WriteFormBinary(Stream, ComponentToForm(Instance)); }

}  // namespace platform
