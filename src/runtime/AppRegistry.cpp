/*
 * Hands out one Calls object, created on the first Get.
 */
#include "runtime/AppRegistry.h"

namespace AppRegistry {

Calls& Get() {
    static Calls calls;
    return calls;
}

} // namespace AppRegistry
