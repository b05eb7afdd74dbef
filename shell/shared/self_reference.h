// The table screen's components reach one another through a static field of their own class that
// points at the live instance (`CardManager::cardManager`, say). SelfReference keeps such a field:
// a member that sets it when the component is made and clears it when the component ends, unless a
// newer instance has taken the field since.
//
// One rule for reaching a component: one that the caller cannot do without is reached through
// Required(Class::field), which throws a std::logic_error naming the component when it is missing
// (the failure trap reports it and ends the operation); one that may be absent is tested first,
// `if (auto* x = Class::field) ...`.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace fs {

template <auto Field>
class SelfReference {
  using T = std::remove_pointer_t<std::remove_pointer_t<decltype(Field)>>;

 public:
  explicit SelfReference(T* self) : self_(self) { *Field = self; }
  ~SelfReference() {
    if (*Field == self_) *Field = nullptr;
  }
  SelfReference(const SelfReference&) = delete;
  SelfReference& operator=(const SelfReference&) = delete;

 private:
  T* self_;
};

// The readable name of a component's class ("fs::CardManager").
std::string Component_Name(const std::type_info& type);

[[noreturn]] void Component_Missing(const std::type_info& type);

template <class T>
T& Required(T* component) {
  if (!component) Component_Missing(typeid(T));
  return *component;
}

}  // namespace fs
