/*
 * With an empty `kind`, the list becomes the definitions behind the header's extern declarations.
 */
#include "platform/os/JsonInstantiations.h"

LUMESCA_JSON_INSTANTIATIONS()
