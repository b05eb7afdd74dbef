#include "shell/shared/self_reference.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include <cstdlib>
#include <memory>

namespace fs {

std::string Component_Name(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  if (status == 0 && name) return name.get();
#endif
  return type.name();
}

void Component_Missing(const std::type_info& type) {
  throw std::logic_error("the table screen has no " + Component_Name(type) +
                         ": the scene builder adds it before anything reaches it");
}

}  // namespace fs
