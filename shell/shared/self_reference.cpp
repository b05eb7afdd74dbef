/*
 * Builds the error that Required throws for a null component, using the engine's trap helper for a
 * readable class name.
 */
#include "shell/shared/self_reference.h"

#include "engine/trap.h"

namespace fs {

std::string Component_Name(const std::type_info& type) { return eng::Trap_TypeName(type); }

void Component_Missing(const std::type_info& type) {
  throw std::logic_error("the table screen has no " + Component_Name(type) +
                         ": the scene builder adds it before anything reaches it");
}

}  // namespace fs
